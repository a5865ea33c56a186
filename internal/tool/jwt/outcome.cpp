/*
 * Turns a token that has been read into the outcome handed back to the caller. OutcomeOf adds the
 * time, encoding and duplicate-name checks to those that reading left in the Decoded, then sorts a
 * copy of the list by checkOrder. The view is built from the sorted copy, while DataOf is given
 * the checks in the order they were added.
 */
#include <fmt/format.h>

#include "internal/base/quote.hpp"
#include "internal/tool/jwt/token.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::jwt {
namespace {

using core::status::Status;

// The strings are the ids that checks carry as their first field, so renaming an id has to be done
// in both places.
const std::vector<std::string>& checkOrder() {
  static const std::vector<std::string> order{
      "algorithm",  "signature", "signature_shape", "encrypted", "expiry",
      "not_before", "issued_at", "time_order",      "times",     "claims",
      "encoding",   "unencoded", "duplicate_names"};
  return order;
}

// Folds the issues of all parts into one check. DecodePart records an issue only with a flag set,
// so `what` is never empty here. A part 2 with both "=" and "+" reads "has part 2 that is padded
// with = and uses + or / of standard base64".
std::optional<spec::Check> encodingCheck(const Token& tok) {
  if (tok.issues.empty()) return std::nullopt;
  std::vector<std::string> issues;
  for (const PartIssue& issue : tok.issues) {
    std::vector<std::string> what;
    if (issue.padded) what.push_back("is padded with =");
    if (issue.standard) what.push_back("uses + or / of standard base64");
    if (issue.loose) what.push_back("ends in bits that should be zero");
    issues.push_back(fmt::format("has part {} that {}", issue.part, fmt::join(what, " and ")));
  }
  return spec::Check{"encoding", Status::Warn,
                     fmt::format("The token {}. A JWS is base64url without padding (RFC 7515 section 2), so a strict library refuses this token and a lenient one reads it.",
                                 fmt::join(issues, ", and "))};
}

std::optional<spec::Check> duplicateCheck(const std::vector<Duplicate>& duplicates) {
  if (duplicates.empty()) return std::nullopt;
  std::vector<std::string> items;
  for (const Duplicate& d : duplicates) {
    const std::string at = d.dup.Path.empty() ? "" : fmt::format(" (at {})", d.dup.Path);
    items.push_back(fmt::format("{} in the {}{}", base::Quote(d.dup.Name), d.in, at));
  }
  return spec::Check{"duplicate_names", Status::Warn,
                     fmt::format("Carried twice: {}. A library may refuse such a token or take the last one (RFC 7515 section 4, RFC 7519 section 4), so two libraries can read it differently.",
                                 prose::Capped(items, 5))};
}

}  // namespace

spec::Outcome OutcomeOf(Decoded d) {
  for (spec::Check& c : TimeChecks(d)) d.checks.push_back(std::move(c));
  if (auto c = encodingCheck(d.tok)) d.checks.push_back(std::move(*c));
  if (auto c = duplicateCheck(d.duplicates)) d.checks.push_back(std::move(*c));
  std::vector<spec::Check> sorted = d.checks;
  spec::SortChecks(sorted, checkOrder());
  spec::Outcome out;
  out.Notes = d.tok.notes;
  out.Data = DataOf(d);
  out.View = ViewOf(d, sorted);
  // Moved only now, because ViewOf above still reads the list.
  out.Checks = std::move(sorted);
  return out;
}

}  // namespace vantrel::tool::jwt
