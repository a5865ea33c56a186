/*
 * Appends fixed wording to a variable's name, giving "NO_PROXY is not set".
 */
#include "internal/core/report/finding.hpp"

namespace vantrel::core::report {

std::string NotSetSummary(std::string_view variable) {
  std::string s(variable);
  s += " is not set";
  return s;
}

}  // namespace vantrel::core::report
