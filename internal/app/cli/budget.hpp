// Time budgets from the switches' seconds.
#pragma once

#include "internal/base/duration.hpp"

namespace vantrel::app::cli {

// 0 stands for no limit, which is a day; anything else is cut toward zero
// to the nanosecond. The values arriving here are 0 or 0.001 to 86400.
base::Duration Budget(double seconds);

}  // namespace vantrel::app::cli
