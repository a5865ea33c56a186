/*
 * Judges the names a request asks for, in three checks: whether there are names a client can
 * match, whether they are of a kind and spelling a public authority issues for, and whether the
 * common name repeats one of them. The spelling check takes each host name through nameProblem,
 * which hands the single labels to labelProblem; both answer with a phrase for the sentence, or
 * with an empty string when nothing is wrong. Checks that would have nothing to judge return no
 * value and so do not appear in the outcome.
 */
#include <fmt/format.h>

#include "internal/base/ip.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/csr/judged.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::csr {
namespace {

using core::status::Status;

// Both citations begin with a space and end with the full stop, so a sentence that appends one
// must bring neither.
constexpr std::string_view kC7 = " (CA/Browser Forum Baseline Requirements 7.1.4.3).";
constexpr std::string_view kC12 = " (CA/Browser Forum Baseline Requirements 7.1.2.7.12).";

// An address as a name holds one: no zone, which no certificate carries.
std::optional<base::IP> address(std::string_view name) {
  if (name.find('%') != std::string_view::npos) return std::nullopt;
  return base::ParseIP(name);
}

std::string emailWords(std::size_t n) {
  return n == 1 ? std::string("1 e-mail address") : fmt::format("{} e-mail addresses", n);
}

}  // namespace

// Reports the first problem only. The underscore is tested before the general character rule,
// which would otherwise catch it with a vaguer phrase.
std::string labelProblem(std::string_view label) {
  if (label.empty()) return "an empty label";
  if (label.size() > 63) return "a label longer than 63 characters";
  if (label.find('_') != std::string_view::npos) return "an underscore";
  for (char c : label) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return "a character other than a letter, a digit or a hyphen";
  }
  if (label.front() == '-' || label.back() == '-') return "a hyphen at the start or the end of a label";
  // The length test comes first because substr throws when its start lies past the end of the
  // label. The prefix is compared in lower case, so "XN--c" passes while "ab--c" does not.
  if (label.size() >= 4 && label.substr(2, 2) == "--" && base::AsciiLower(label.substr(0, 2)) != "xn") {
    return "two hyphens in the third and fourth places, which only an xn-- label may have";
  }
  return {};
}

// The order of the tests decides which problem is named when a name has several: 300 letters and a
// final dot are reported for the dot, not the length.
std::string nameProblem(std::string_view name) {
  if (address(name)) return "an address written as a host name - a client matches an address only against an address entry";
  if (name.ends_with('.')) return "a dot at the end";
  // Only a leading "*." is taken off, so any star left in the rest is misplaced: "a*.example.com",
  // "*.*.example.com" and a bare "*" all end here.
  const std::string_view rest = name.starts_with("*.") ? name.substr(2) : name;
  if (rest.find('*') != std::string_view::npos) return "a wildcard that is not the whole first label";
  if (name.size() > 253) return "longer than 253 characters";
  // "*.intranet" counts as a single label because the wildcard is already gone. An empty name is
  // let through to the loop, where it is reported as an empty label.
  if (!rest.empty() && rest.find('.') == std::string_view::npos) {
    return "a single label, a name inside a network that a public authority cannot check";
  }
  for (std::size_t start = 0;;) {
    const std::size_t dot = rest.find('.', start);
    std::string problem = labelProblem(rest.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (!problem.empty()) return problem;
    if (dot == std::string_view::npos) return {};
    start = dot + 1;
  }
}

bool amongHosts(const certfacts::Request& c, std::string_view common_name) {
  if (auto ip = address(common_name)) {
    for (const base::IP& other : c.IPAddresses) {
      if (other.Unmap() == ip->Unmap()) return true;
    }
    return false;
  }
  for (const std::string& dns : c.DNSNames) {
    if (base::EqualFold(dns, common_name)) return true;
  }
  return false;
}

spec::Check namesCheck(const judged& j) {
  if (!j.req.names) {
    // Names are there but cannot be read, so the status is Unknown. The warning below would
    // wrongly say that none were asked for.
    if (j.attrs.msNames) {
      return {"subject_alt_name", Status::Unknown,
              "The request carries its names in Microsoft's older extension request (msExtReq), which this program's X.509 library does not read, so they are not judged."};
    }
    return {"subject_alt_name", Status::Warn,
            "The request asks for no subject alternative name, so unless the authority adds names itself the certificate has none a client matches: those names are the ones a client matches (RFC 6125 section 6.4.4), Go and Chrome since version 58 ignore the common name, and a public authority puts them in every certificate (CA/Browser Forum Baseline Requirements 7.1.2.7.12)."};
  }
  const std::vector<std::string> list = hosts(j.in.csr);
  if (list.empty()) {
    return {"subject_alt_name", Status::Warn,
            "The request's subject alternative name has no host name and no address in it, so a client matching a host name finds nothing to match - a public authority requires one (CA/Browser Forum Baseline Requirements 7.1.2.7.12)."};
  }
  return {"subject_alt_name", Status::Pass, fmt::format("The request asks for {}.", prose::Capped(list, 5))};
}

std::optional<spec::Check> namesSpellingCheck(const judged& j) {
  const certfacts::Request& c = j.in.csr;
  if (!j.req.names || (c.DNSNames.empty() && c.IPAddresses.empty() && c.EmailAddresses.empty() && c.URIs.empty())) {
    return std::nullopt;
  }
  std::vector<std::string> clauses;
  for (const std::string& name : c.DNSNames) {
    if (std::string problem = nameProblem(name); !problem.empty()) {
      clauses.push_back(fmt::format("{} ({})", name, problem));
    }
  }
  std::vector<std::string> kinds;
  if (!c.EmailAddresses.empty()) kinds.push_back(emailWords(c.EmailAddresses.size()));
  if (!c.URIs.empty()) kinds.push_back(prose::Plural(static_cast<std::int64_t>(c.URIs.size()), "URI"));
  // E-mail addresses and URIs share one clause, so together they take a single place of the five
  // that prose::Capped shows.
  if (!kinds.empty()) {
    clauses.push_back(fmt::format(
        "{}, which a public authority does not put in a TLS certificate and Let's Encrypt refuses in a request",
        prose::List(kinds)));
  }
  if (!clauses.empty()) {
    return spec::Check{"names", Status::Warn,
                       fmt::format("The request asks for {} - a public authority does not issue for such a name{}",
                                   prose::Capped(clauses, 5), kC12)};
  }
  if (!c.DNSNames.empty()) {
    return spec::Check{"names", Status::Pass,
                       fmt::format("Every host name is spelled as a public authority requires: labels of letters, digits and hyphens, a wildcard only as the whole first label, more than one label, no dot at the end{}",
                                   kC12)};
  }
  return spec::Check{"names", Status::Pass,
                     fmt::format("The request asks for addresses only, which a public authority may issue for{}", kC12)};
}

// Without a host name or address there is nothing to compare with, and namesCheck already reports
// that. The count is tested before the match, so a common name given twice warns even when it is
// among the names.
std::optional<spec::Check> commonNameCheck(const judged& j) {
  const certfacts::Request& c = j.in.csr;
  if (hosts(c).empty()) return std::nullopt;
  if (c.CommonNames > 1) {
    return spec::Check{"common_name", Status::Warn,
                       fmt::format("The request's subject has {} common names - a public authority's certificate has at most one{}",
                                   c.CommonNames, kC7)};
  }
  if (c.CommonName.empty()) {
    return spec::Check{"common_name", Status::Pass,
                       "The subject has no common name - the names are in the subject alternative name, where a client looks."};
  }
  if (amongHosts(c, c.CommonName)) {
    return spec::Check{"common_name", Status::Pass,
                       fmt::format("The common name {} is one of the names the request asks for.", c.CommonName)};
  }
  return spec::Check{"common_name", Status::Warn,
                     fmt::format("The common name {} is not one of the names in the subject alternative name, so a client never matches it - a public authority's certificate carries a common name only when it is one of them{}",
                                 c.CommonName, kC7)};
}

}  // namespace vantrel::tool::csr
