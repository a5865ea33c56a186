// The state one call of Decode builds and every check, record and view
// block reads: what was read, the chain through it, and the words they
// share.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/status/status.hpp"
#include "internal/tool/cert/cert.hpp"
#include "internal/tool/certfacts/certificate.hpp"
#include "internal/tool/derinput/derinput.hpp"
#include "internal/tool/jsontext/value.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::cert {

// One object of the input, numbered from 1 among the objects kept.
struct entry {
  int number = 0;
  std::optional<std::vector<std::uint8_t>> der{};  // none: an x5c element that is not base64
  std::optional<certfacts::Certificate> cert{};
  base::Error err{};        // why cert is none
  bool selfSigned = false;  // asked once: the chain, the record and the view all need it
};

struct input {
  std::string form{};  // "pem", "base64", "der" or "x5c"
  std::vector<entry> entries{};
  std::vector<derinput::Skipped> skipped{};  // PEM blocks the reader left
  std::vector<std::string> notes{};
};

// The words of the error an x5c element that is not base64 gets.
inline constexpr std::string_view kNotBase64 = "it is not base64";

struct chained : Chain {
  std::vector<const entry*> certs{};  // every readable entry, copies included
  bool bundle = false;                // the first distinct certificate is an authority
  int leafLater = 0;                  // with bundle: the first distinct non-authority

  const entry& numbered(int number) const;
  std::string route() const;
  spec::Check chainCheck() const;
  std::optional<spec::Check> orderCheck() const;
  std::optional<spec::Check> unrelatedCheck() const;
  std::optional<spec::Check> duplicateCheck() const;
};

// The readable entries (at least one) walked into a chain.
chained chainOf(const std::vector<const entry*>& readable);

// What one per-certificate rule says of one certificate; a pass has no clause.
struct verdict {
  core::status::Status status = core::status::Status::Pass;
  std::string clause{};
};

struct judged;

// The words of one folded check.
struct sentences {
  std::string fail, warn;
  std::string (*pass)(const judged&);
};

struct judged {
  const input& in;
  std::vector<const entry*> read;  // readable entries, copies included
  base::Instant now;
  chained chain;

  verdict validityOf(const entry& e) const;
  std::optional<verdict> namesOf(const entry& e) const;
  spec::Check collect(std::string id, const std::function<verdict(const entry&)>& rule,
                      const sentences& words) const;
  std::vector<spec::Check> checks() const;
  std::optional<spec::Check> namesCheck() const;
  std::optional<spec::Check> unreadableCheck() const;

  jsontext::Value data() const;
  std::vector<spec::Block> view() const;
};

verdict signatureOf(const entry& e);
verdict keyOf(const entry& e);

extern const std::vector<std::string> checkOrder;

// The raw input read into entries, or the reader's refusal.
base::Result<input> read(std::string_view raw);

// An object numbered and parsed; no bytes means not base64.
entry entryOf(int number, std::optional<std::vector<std::uint8_t>> der);

// Everything after reading: the checks, record and view of what was read, or
// the refusal when nothing in it parsed.
base::Result<spec::Outcome> answer(const input& in, const base::Instant& now);

// Shared words.
std::string shortName(const certfacts::Certificate& c);
std::string label(const entry& e);
std::string numbers(const std::vector<int>& list);
std::string certificates(const std::vector<int>& list);
// The serial number's magnitude in hexadecimal, "00" for zero.
std::string serialHex(const certfacts::Certificate& c);

}  // namespace vantrel::tool::cert
