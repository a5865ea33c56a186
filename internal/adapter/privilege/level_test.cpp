/*
 * Checks Level against the effective user id, and when run as root also in a forked child that has
 * given root up, so that both answers are seen in one run.
 */
#include "internal/adapter/privilege/level.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel::adapter::privilege {
namespace {

TEST(Level, FollowsTheEffectiveUser) {
  EXPECT_TRUE(Level().Valid());
  EXPECT_EQ(Level(), ::geteuid() == 0 ? core::report::PrivilegeLevel::Elevated
                                      : core::report::PrivilegeLevel::User);
  if (::geteuid() != 0) GTEST_SKIP() << "dropping to an ordinary user needs root";
  // Drop to nobody in a child: the answer must become user.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The exit code carries the result to the parent: 2 when the drop failed, 1 for a wrong level,
    // 0 for the right one.
    if (::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
    ::_exit(Level() == core::report::PrivilegeLevel::User ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vantrel::adapter::privilege
