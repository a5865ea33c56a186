/*
 * Takes raw input to a finished outcome, or to a refusal when nothing in it can be read. Decode()
 * has read() split the input into entries, each parsed by entryOf(), and answer() then works out
 * the chain, the checks, the data and the view from those that parsed. One readable certificate is
 * enough to go on; the others stay in the input with their errors. answer() is separate so that it
 * can be given entries built without parsing text.
 */
#include <fmt/format.h>

#include "internal/tool/cert/state.hpp"
#include "internal/tool/certfacts/issuance.hpp"
#include "internal/tool/certfacts/request.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::cert {
namespace {

// The refusal when no entry parsed, ending in the library's words for the
// first entry.
base::Error noneReadable(const input& in) {
  // Needs at least one entry, since front() is used without a test.
  const std::string words = prose::LibraryWords(in.entries.front().err);
  const entry& first = in.entries.front();
  std::string reason;
  // The order of the branches matters: a lone certificate request gets the most helpful answer,
  // and the count is used before the form. `first.der` is tested before it is dereferenced,
  // because an element that was not base64 has no bytes. PEM is left out, as its blocks arrive
  // here by their label.
  if (in.entries.size() == 1 && in.form != "pem" && first.der &&
      certfacts::ParseRequest(*first.der)) {
    reason =
        "The input is a certificate request (CSR), not a certificate - vantrel tool csr reads it.";
  } else if (in.entries.size() > 1) {
    reason = fmt::format(
        "The input holds {} certificates and this program's X.509 library can read none of them - the first: {}.",
        in.entries.size(), words);
  } else if (in.form == "base64") {
    reason = fmt::format(
        "The input decodes as base64, but not to a certificate this program's X.509 library can read: {}.",
        words);
  } else if (in.form == "der") {
    reason = fmt::format(
        "The input starts like DER, but is not a certificate this program's X.509 library can read: {}.",
        words);
  } else {
    reason = fmt::format(
        "The input holds a certificate this program's X.509 library cannot read: {}.", words);
  }
  return spec::Refusal{reason}.Err();
}

}  // namespace

entry entryOf(int number, std::optional<std::vector<std::uint8_t>> der) {
  entry e{.number = number, .der = std::move(der)};
  if (!e.der) {
    e.err = base::Error::New(std::string(kNotBase64));
    return e;
  }
  auto parsed = certfacts::ParseCertificate(*e.der);
  // The bytes stay in the entry on failure, so noneReadable() can try them as a certificate
  // request.
  if (!parsed) {
    e.err = parsed.error();
    return e;
  }
  // Has to come before the next line, which moves the parsed certificate away.
  e.selfSigned = certfacts::SelfSigned(*parsed);
  e.cert = std::move(*parsed);
  return e;
}

base::Result<spec::Outcome> answer(const input& in, const base::Instant& now) {
  // Holds pointers into in.entries, so the input must not change or go away while `j` is in use.
  std::vector<const entry*> read;
  for (const entry& e : in.entries) {
    if (e.cert) read.push_back(&e);
  }
  if (read.empty()) return base::Fail(noneReadable(in));
  const judged j{in, read, now, chainOf(read)};
  std::vector<spec::Check> checks = j.checks();
  spec::SortChecks(checks, checkOrder);
  return spec::Outcome{
      .Notes = in.notes, .Checks = std::move(checks), .Data = j.data(), .View = j.view()};
}

base::Result<spec::Outcome> Decode(std::string_view raw, const base::Instant& now) {
  auto in = read(raw);
  if (!in) return base::Fail(in.error());
  return answer(*in, now);
}

}  // namespace vantrel::tool::cert
