/*
 * Maps the effective user id to a privilege level: 0 is elevated, any other is user.
 */
#include "internal/adapter/privilege/level.hpp"

#include <unistd.h>

namespace vantrel::adapter::privilege {

core::report::PrivilegeLevel Level() {
  return ::geteuid() == 0 ? core::report::PrivilegeLevel::Elevated
                          : core::report::PrivilegeLevel::User;
}

}  // namespace vantrel::adapter::privilege
