// The certificate tool: what a certificate or a chain says - names, dates,
// key, fingerprints - and whether the certificates form a complete chain in
// the right order. It reads only the bytes it is given and connects nowhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::cert {

// The chain built from the first readable certificate, by entry numbers.
struct Chain {
  std::vector<int> Path{};     // the first certificate first, each followed by its issuer
  bool InOrder = false;        // the path is the leading run of the input order
  std::string End{};           // "self_signed" or "issuer_not_given"
  std::vector<int> Outside{};  // distinct, readable, not on the path
  std::vector<std::vector<int>> Duplicates{};  // entries holding the same certificate
};

// The outcome for the input's raw bytes (PEM, base64 or DER of one
// certificate, or an x5c JSON array), judged at `now`; input that holds no
// certificate this program can read is a spec::Refusal.
base::Result<spec::Outcome> Decode(std::string_view raw, const base::Instant& now);

}  // namespace vantrel::tool::cert
