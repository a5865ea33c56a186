// The layer's own records and the steps after the probes have answered:
// settling the rows that take another store's answer, counting, summaries
// and the verdict.
#pragma once

#include <string>
#include <vector>

#include "internal/core/report/finding.hpp"
#include "internal/core/trust/descriptor.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::core::trust {

struct Row {
  report::TrustStore store;
  std::string summary;  // empty: the row's ordinary summary
};

struct Tally {
  int asked = 0;
  int trusting = 0;
  int unassessed = 0;
  int timedOut = 0;  // families whose time ran out
};

// Each deferring row replaced by what the store it names answered.
std::vector<Row> SettleDeferred(const std::vector<Row>& rows, bool leafSignedItself);

Tally TallyOf(const std::vector<Row>& rows, int timedOut);

// "%d anchors", with the certificates the library could not read.
std::string AnchorsOf(const report::TrustStore& store);
std::string SummaryOf(const report::TrustStore& store);

Result Verdict(const Tally& tally, std::vector<report::Finding> findings);

}  // namespace vantrel::core::trust
