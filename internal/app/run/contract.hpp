// The contract every layer answer keeps before anything of it is used.
#pragma once

#include <string>

#include "internal/app/run/answer.hpp"

namespace vantrel::app::run {

// Empty when the answer keeps its contract; otherwise the clause saying how
// it breaks it ("reported WARN and still carried the reason \"timeout\"").
std::string contractBreach(const Answer& answer);

}  // namespace vantrel::app::run
