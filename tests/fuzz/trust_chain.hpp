// The presented chain the store harnesses judge against, made once: a root,
// the intermediate it issued and a leaf, valid through 2026; judged at
// kInside.
#pragma once

#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/trust/trust.hpp"
#include "tests/fuzz/property.hpp"

namespace vantrel::fuzz {

struct Presented {
  adapter::probe::testing::Chain3 made;
  core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};
};

inline const Presented& Chain() {
  static const Presented presented;
  return presented;
}

// A row is judged or says why not, never both, with no more anchors than
// the certificate blocks it was given.
inline void RequireJudged(const core::report::TrustStore& row, std::size_t blocks) {
  Require(row.TrustsPresentedChain.has_value() == row.NotAssessed.empty(), "a row is judged or says why not",
          row.NotAssessed);
  Require(row.TrustAnchorCount >= 0 && static_cast<std::size_t>(row.TrustAnchorCount) <= blocks,
          "no more anchors than certificates given");
}

}  // namespace vantrel::fuzz
