// Layer L5, Trust matrix: what every trust store found on this machine makes
// of the chain the server presented. Every live operation comes in through
// Input; an absent one makes the layer answer for it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::core::trust {

// The certificate library whose judgement the probes model, as sentences
// name it.
inline constexpr std::string_view kCertificateLibrary = "OpenSSL";

// Certificates in their DER form, leaf first.
using Chain = std::vector<std::vector<std::uint8_t>>;

// Asks one runtime family's stores about the presented chain: one row per
// store found, none when the runtime is not installed, and an error only
// when the probe could not run. It must stop when the context ends.
using Probe = std::function<base::Result<std::vector<report::TrustStore>>(
    const base::Context& ctx, const Chain& presented)>;

struct Machine {
  std::string OS{};
  std::string Home{};
  std::string NodeExtraCACerts{};
};

struct Input {
  // What the handshake layer established; the run reads them from what L4
  // handed on. An absent chain means nothing was established.
  std::function<std::optional<Chain>()> PresentedChain{};
  std::function<bool()> ChainComplete{};
  std::function<std::optional<report::Certificate>()> PresentedLeaf{};
  std::function<int()> OtherChains{};
  bool Plaintext = false;
  std::map<std::string, Probe> Probes{};  // by runtime-family key
  trust::Machine Machine{};
  base::Clock Now{};
  base::Duration PerProbe{0};  // the longest one family may take; 0: no limit of its own
};

struct Result {
  status::Status Status{};
  status::Reason Reason{};
  std::string Detail{};
  report::OptionalList<report::Finding> Findings{};
};

// The layer's entry; it never fails, every obstacle becomes a status.
Result Ask(const base::Context& ctx, const Input& in);

}  // namespace vantrel::core::trust
