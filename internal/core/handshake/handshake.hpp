// Layer L4, TLS: what each connected address presents when the connection is
// upgraded to TLS. Every live operation comes in through Input; an absent one
// makes the layer answer for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::core::handshake {

// One certificate in its DER form.
using Block = std::vector<std::uint8_t>;

// What one server presented: the negotiated parameters and the chain as sent.
struct Presented {
  std::string Version{};
  std::uint16_t CipherSuite = 0;
  std::string ALPN{};
  bool ClientCertificateRequested = false;
  std::vector<Block> Chain{};  // leaf first
};

using Shake = std::function<base::Result<Presented>(
    const base::Context& ctx, const std::string& address, int port, const std::string& serverName)>;

struct Input {
  // What to shake hands with; called once. Absent and empty differ as in L3.
  std::function<report::OptionalList<std::string>()> Addresses{};
  int Port = 0;
  std::string ServerName{};
  bool Plaintext = false;
  handshake::Shake Shake{};
  base::Clock Now{};
  base::Duration PerAddress{0};
};

struct Result {
  status::Status Status{};
  status::Reason Reason{};
  std::string Detail{};
  report::OptionalList<report::Finding> Findings{};
  // The chain of the first address that completed with a non-empty chain;
  // absent when none did.
  std::optional<std::vector<Block>> Presented{};
  bool ChainWhole = false;
  int OtherChains = 0;  // addresses that did not present that chain
  std::optional<report::Certificate> Leaf{};
};

// The layer's entry; it never fails, every obstacle becomes a status.
Result Ask(const base::Context& ctx, const Input& in);

}  // namespace vantrel::core::handshake
