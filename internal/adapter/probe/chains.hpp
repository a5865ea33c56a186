// Every chain the verifier can build from a leaf to an anchor, where
// OpenSSL itself reports only the one it settled on.
#pragma once

#include <vector>

#include "internal/adapter/probe/verifier.hpp"

namespace vantrel::adapter::probe {

// Chains of at most this many certificates are looked for.
inline constexpr std::size_t kChainDepth = 10;
// The search stops after this many signature checks, keeping what it found.
inline constexpr int kSignatureChecks = 100;

// Every path from `leaf` through `intermediates` to one of `roots`, each
// from the leaf to its anchor, and each one OpenSSL verifies at `now` with
// that anchor as the only root. A path ends at the first root it meets; a
// leaf that is itself one of the roots is its only chain.
std::vector<std::vector<Der>> EveryChain(X509* leaf, const std::vector<X509Ptr>& roots,
                                         const std::vector<X509Ptr>& intermediates, base::Instant now);

}  // namespace vantrel::adapter::probe
