#include <fmt/format.h>

#include "internal/base/ip.hpp"
#include "internal/tool/cert/state.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::cert {
namespace {

using core::status::Status;

std::string validityPass(const judged& j) {
  if (j.read.size() == 1) {
    const auto& end = j.read.front()->cert->NotAfter;
    return fmt::format("Valid now, for {} more, until {}.", prose::Span(j.now, end),
                       prose::Clock(end));
  }
  const entry* first = j.read.front();
  for (const entry* e : j.read) {
    if (e->cert->NotAfter.Before(first->cert->NotAfter)) first = e;
  }
  const auto& end = first->cert->NotAfter;
  return fmt::format("All {} are valid now. The first to end is {}, in {}, at {}.", j.read.size(),
                     label(*first), prose::Span(j.now, end), prose::Clock(end));
}

const sentences validityWords{
    "a client refuses a certificate outside its dates (RFC 5280 section 6.1.3).",
    "less than 30 days left.", validityPass};

const sentences signatureWords{
    "Go rejects an MD5 or MD2 signature outright (crypto/x509), so no client should trust it.",
    "Go does not build a chain through a SHA-1 signature (crypto/x509), and public authorities stopped issuing them (CA/Browser Forum Baseline Requirements 7.1.3.2).",
    [](const judged&) -> std::string {
      return "No certificate is signed with MD5 or SHA-1, apart from any root's signature on itself, which a client does not check (RFC 5280 section 6.1.1).";
    }};

const sentences keySizeWords{
    "Go refuses to verify with an RSA key under 1024 bits (crypto/rsa).",
    "a public authority issues no RSA key under 2048 bits (CA/Browser Forum Baseline Requirements 6.1.5).",
    [](const judged&) -> std::string { return "No RSA key is shorter than 2048 bits."; }};

// "it" for one, "them" for more.
const char* pronoun(std::size_t count) { return count == 1 ? "it" : "them"; }

}  // namespace

const std::vector<std::string> checkOrder{
    "validity",    "signature",       "key_size",   "subject_alt_name", "chain",
    "chain_order", "chain_unrelated", "duplicates", "private_key",      "unreadable"};

spec::Check judged::collect(std::string id, const std::function<verdict(const entry&)>& rule,
                            const sentences& words) const {
  Status worst = Status::Pass;
  std::vector<std::string> clauses;
  for (const entry* e : read) {
    verdict v = rule(*e);
    if (v.status == Status::Pass) continue;
    if (v.status == Status::Fail && worst != Status::Fail) {
      clauses.clear();
      worst = Status::Fail;
    }
    if (v.status == worst || worst == Status::Pass) {
      clauses.push_back(std::move(v.clause));
      worst = v.status;
    }
  }
  if (worst == Status::Pass) return {std::move(id), worst, words.pass(*this)};
  const std::string& tail = worst == Status::Fail ? words.fail : words.warn;
  return {std::move(id), worst,
          fmt::format("{} - {}", prose::Upper(prose::Capped(clauses, 5)), tail)};
}

std::vector<spec::Check> judged::checks() const {
  std::vector<spec::Check> out{
      collect(
          "validity", [this](const entry& e) { return validityOf(e); }, validityWords),
      collect("signature", signatureOf, signatureWords),
      collect("key_size", keyOf, keySizeWords),
      chain.chainCheck(),
  };
  for (auto check :
       {namesCheck(), chain.orderCheck(), chain.unrelatedCheck(), chain.duplicateCheck(),
        derinput::PrivateKeyCheck(in.skipped), unreadableCheck()}) {
    if (check) out.push_back(std::move(*check));
  }
  return out;
}

std::optional<spec::Check> judged::namesCheck() const {
  const entry& first = *read.front();
  auto v = namesOf(first);
  if (!v) return std::nullopt;
  if (v->status == Status::Pass) {
    std::vector<std::string> names = first.cert->DNSNames;
    for (const base::IP& ip : first.cert->IPAddresses) names.push_back(base::IPText(ip));
    return spec::Check{
        "subject_alt_name", Status::Pass,
        fmt::format("{} is for {}.", prose::Upper(label(first)), prose::Capped(names, 5))};
  }
  return spec::Check{
      "subject_alt_name", v->status,
      prose::Upper(v->clause) +
          ", so a client matching a host name finds nothing to match: those names are the ones a client matches (RFC 6125 section 6.4.4), and Go and Chrome since version 58 ignore the common name."};
}

std::optional<spec::Check> judged::unreadableCheck() const {
  std::vector<std::string> clauses;
  for (const entry& e : in.entries) {
    if (!e.cert)
      clauses.push_back(fmt::format("certificate {} ({})", e.number, prose::LibraryWords(e.err)));
  }
  if (clauses.empty()) return std::nullopt;
  return spec::Check{
      "unreadable", Status::Unknown,
      fmt::format("This program's X.509 library could not read {}, so nothing is said about {}.",
                  prose::List(clauses), pronoun(clauses.size()))};
}

spec::Check chained::chainCheck() const {
  const entry& first = numbered(Path.front());
  if (End == "self_signed" && Path.size() == 1) {
    if (certs.size() == 1) {
      return {
          "chain", Status::Pass,
          "It issued itself (self-signed), so a client trusts it only where it was added to a trust store."};
    }
    return {"chain", Status::Pass,
            fmt::format(
                "{} issued itself, and the rest is read as a set of authorities, not as its chain.",
                prose::Upper(label(first)))};
  }
  if (End == "self_signed") {
    return {
        "chain", Status::Pass,
        fmt::format(
            "{}, which issued itself - the chain is complete here. A server may leave that root out (RFC 8446 section 4.4.2).",
            route())};
  }
  if (Path.size() == 1 && !first.cert->IsCA) {
    return {
        "chain", Status::Warn,
        fmt::format(
            "The issuer of {}, {}, is not in the input. A server that sends only this certificate leaves each client to have the issuer already, and a client without it cannot build the chain.",
            label(first), first.cert->Issuer)};
  }
  const entry& last = numbered(Path.back());
  return {
      "chain", Status::Pass,
      fmt::format(
          "{}. The issuer of {}, {}, is not in the input: if it is a root, that is as it should be - a server may leave the root out (RFC 8446 section 4.4.2) - and if it is not, a client without it cannot build the chain.",
          route(), label(last), last.cert->Issuer)};
}

std::optional<spec::Check> chained::orderCheck() const {
  if (leafLater != 0) {
    return spec::Check{
        "chain_order", Status::Warn,
        fmt::format(
            "{} is not an authority, so it is somebody's own certificate, and it is not first - the sender's own certificate must come first (RFC 8446 section 4.4.2).",
            prose::Upper(label(numbered(leafLater))))};
  }
  if (bundle || Path.size() < 2) return std::nullopt;
  if (InOrder) {
    return spec::Check{"chain_order", Status::Pass,
                       "In order: each certificate is followed by the one that issued it."};
  }
  return spec::Check{
      "chain_order", Status::Warn,
      fmt::format(
          "The chain runs {}, which is not the order of the input. TLS 1.2 requires each certificate to be followed by the one that issued it (RFC 5246 section 7.4.2), and TLS 1.3 recommends it (RFC 8446 section 4.4.2).",
          numbers(Path))};
}

std::optional<spec::Check> chained::unrelatedCheck() const {
  if (bundle || Outside.empty()) return std::nullopt;
  const bool one = Outside.size() == 1;
  return spec::Check{
      "chain_unrelated", Status::Warn,
      fmt::format(
          "{} {} not part of the chain that starts with certificate {}. A client should ignore {} (RFC 8446 section 4.4.2), so a server sending {} sends bytes nobody uses.",
          prose::Upper(certificates(Outside)), one ? "is" : "are", Path.front(),
          pronoun(Outside.size()), pronoun(Outside.size()))};
}

std::optional<spec::Check> chained::duplicateCheck() const {
  if (Duplicates.empty()) return std::nullopt;
  std::vector<std::string> groups;
  for (const auto& group : Duplicates) groups.push_back(certificates(group));
  return spec::Check{
      "duplicates", Status::Warn,
      fmt::format("The same certificate more than once: {} - each group has one SHA-256.",
                  fmt::join(groups, "; "))};
}

}  // namespace vantrel::tool::cert
