// Layer L4, TLS: what each connected address presents when a fresh connection
// to it is upgraded to TLS, and how the chains and the name are graded. It
// judges no trust; layer L5 does, from the chain handed on here. Every live
// operation comes in through Input; an absent one makes the layer answer
// for it.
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
#include "internal/core/tcp/tcp.hpp"

namespace vantrel::core::handshake {

// One certificate in its DER form.
using Block = std::vector<std::uint8_t>;

// One presented certificate, as the handshake read it.
struct Certificate {
  std::string Subject{};
  std::string Issuer{};
  base::Instant NotBefore{};
  base::Instant NotAfter{};
  std::string FingerprintSHA256{};  // over Raw
  std::vector<std::string> DNSNames{};
  bool IsCA = false;
  std::vector<std::string> IPAddresses{};  // of the subjectAltName, as text
  Block Raw{};
  bool SelfSigned = false;
  bool IssuerSent = false;  // leaf only: a later certificate of the chain issued it
};

// How the leaf covers the name the handshake was made for.
enum class NameMatch {
  Unknown = 0,         // no chain, or no name asked
  Covered = 1,
  CommonNameOnly = 2,  // no subjectAltName at all, and the common name matches
  NotCovered = 3,
};

// What one handshake established; all empty unless Completed.
struct Presented {
  bool Completed = false;
  std::string Version{};  // "TLS 1.2", "TLS 1.3"
  std::uint16_t CipherSuite = 0;
  std::string CipherSuiteName{};
  std::string Protocol{};    // negotiated through ALPN; empty when none
  std::string ServerName{};  // the name the handshake was made for
  bool ClientCertificateRequested = false;
  // The server ended the connection after the handshake because no client
  // certificate came: a program without one is refused.
  bool ClientCertificateRequired = false;
  std::vector<Certificate> Chain{};  // as sent, leaf first
  NameMatch Name = NameMatch::Unknown;
};

// The ways one handshake can fail. The first two are L3's own values, so a
// live operation may hand on what tcp::Classify and the guard give.
using tcp::ErrRefusedByRule;  // the run's own rule refused the place
using tcp::ErrTimeout;
extern const base::Error ErrRejected;  // the server did not complete it
// The server asked for a client certificate and refused the handshake when
// none came.
extern const base::Error ErrCertificateRequired;

// This program's own TLS library ended the handshake itself; Words are its
// own (bounded) words. Found with base::As.
struct EndedHere {
  std::string Words;
};
base::Error EndedHereError(std::string words);

// The second connection, made for the handshake, did not open; Words are the
// sentence of tcp::Classify. Found with base::As.
struct NotOpened {
  std::string Words;
};
base::Error NotOpenedError(std::string words);

using Shake = std::function<base::Result<Presented>(
    const base::Context& ctx, const std::string& address, int port, const std::string& serverName)>;

struct Input {
  // What to shake hands with; called once. Absent and empty differ as in L3.
  std::function<report::OptionalList<std::string>()> Addresses{};
  int Port = 0;
  std::string ServerName{};  // the target's host, without port or brackets
  bool Plaintext = false;    // an http:// target: nothing to shake hands over
  handshake::Shake Shake{};
  base::Clock Now{};
  base::Duration PerAddress{0};  // 0 or less: no limit of its own
};

struct Result {
  status::Status Status{};
  status::Reason Reason{};
  std::string Detail{};
  report::OptionalList<report::Finding> Findings{};
  // The chain of the first address that completed with a non-empty chain
  // (the carrier), leaf first; absent when none did.
  std::optional<std::vector<Block>> Presented{};
  bool ChainWhole = false;  // the carrier's leaf is self-signed or its issuer was sent
  int OtherChains = 0;      // other completed addresses whose chain differs
  std::optional<report::Certificate> Leaf{};
};

// The layer's entry; it never fails, every obstacle becomes a status.
Result Ask(const base::Context& ctx, const Input& in);

}  // namespace vantrel::core::handshake
