// A trust row's judgement of the presented chain in one line, so tables of
// cases can state it: "trusted", "refused: <failure>" or
// "not assessed: <why>".
#pragma once

#include <string>

#include "internal/core/report/finding.hpp"

namespace vantrel::adapter::probe::testing {

inline std::string Outcome(const core::report::TrustStore& row) {
  if (!row.TrustsPresentedChain) return "not assessed: " + row.NotAssessed;
  if (*row.TrustsPresentedChain) return "trusted";
  return "refused: " + row.TrustFailure.String();
}

}  // namespace vantrel::adapter::probe::testing
