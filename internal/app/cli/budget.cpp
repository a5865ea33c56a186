#include "internal/app/cli/budget.hpp"

#include <chrono>

namespace vantrel::app::cli {

base::Duration Budget(double seconds) {
  if (seconds == 0) return std::chrono::hours(24);
  return base::Duration(static_cast<base::Duration::rep>(seconds * 1e9));
}

}  // namespace vantrel::app::cli
