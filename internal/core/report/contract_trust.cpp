/*
 * Judges two kinds of report row, a trust store and the authority that signed a presented chain,
 * and returns the first broken rule as a clause, or an empty string when none is broken. The two
 * breach overloads are the entry points: they check basic fields themselves and leave rules that
 * tie several fields together to helpers in the unnamed namespace. Optional fields separate "not
 * filled in" from an answer that is empty or negative.
 */
#include <fmt/format.h>

#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/report/contract.hpp"
#include "internal/core/report/words.hpp"

namespace vantrel::core::report::contract {
namespace {

const std::string kSystemStore = "system-store";

// A missing verdict counts as not trusted; where missing and false must differ, stateBreach looks
// at has_value instead.
bool Trusted(const TrustStore& s) { return s.TrustsPresentedChain.value_or(false); }

// Holds the row to exactly one of a verdict and a NotAssessed reason, then checks the counts.
// Without a verdict the anchor count must be 0, as a store that was not read has nothing to count.
std::string stateBreach(const TrustStore& s) {
  const bool assessed = s.TrustsPresentedChain.has_value();
  if (!assessed && s.NotAssessed.empty()) {
    return "gives no verdict on the presented chain and does not say why, and silence about a failure is forbidden";
  }
  if (!assessed && s.TrustAnchorCount != 0) {
    return "could not read the store and still counts anchors in it, which nothing could have counted";
  }
  if (assessed && !s.NotAssessed.empty()) {
    return "gives a verdict on the presented chain and also says why it could not";
  }
  if (s.UnreadableCount < 0) {
    return fmt::format("reports {} certificates it could not read, which is not a count", s.UnreadableCount);
  }
  // Unreadable certificates are accepted beside a trusted chain alone, since one of them might
  // have been the anchor that was missing. With a count of 2, a verdict of true passes, while
  // false or no verdict returns this clause.
  if (s.UnreadableCount > 0 && !Trusted(s)) {
    return "counts certificates it could not read beside a chain it did not trust, and such a refusal cannot be told";
  }
  return {};
}

// The first two checks tie TrustFailure to Refused() in both directions, so the later ones can
// take a non-empty failure to mean a refusal. RefusalDetail is looser: it is barred without a
// refusal but may be empty with one.
std::string refusalBreach(const TrustStore& s) {
  if (s.Refused() && s.TrustFailure.Empty()) {
    return "refuses the presented chain and does not say in which way, and only one of those ways is fixable";
  }
  if (!s.Refused() && !s.TrustFailure.Empty()) {
    return "names a way of refusing the presented chain that it did not refuse";
  }
  if (!s.Refused() && !s.RefusalDetail.empty()) return "explains a refusal of the presented chain that it did not make";
  if (!s.TrustFailure.Empty() && !s.TrustFailure.Valid()) {
    return fmt::format("carries the trust failure {}, which is outside the registry",
                       base::Quote(s.TrustFailure.String()));
  }
  if (s.PlatformListCloses && s.TrustFailure != TrustFailure::UnknownAuthority) {
    return "says the platform's list would close the chain, and only a chain refused for an unknown authority is "
           "one more certificates close";
  }
  return {};
}

// A row that defers must point at a named instance of the platform's store, must not be that store
// itself, and must hold nothing of its own, so its form is System and its path empty. Rows without
// DefersTo pass at once.
std::string deferralBreach(const TrustStore& s) {
  if (!s.DefersTo) return {};
  if (s.DefersTo->Runtime != kSystemStore) {
    return fmt::format("defers to a {} row, and only the platform's own store is one a runtime defers to",
                       base::Quote(s.DefersTo->Runtime));
  }
  if (s.DefersTo->Instance.empty()) return "defers to the platform's own store without saying which instance of it";
  if (s.Runtime == kSystemStore) {
    return "is the platform's own store and defers to it as well, which judges one store twice";
  }
  if (s.StoreForm != StoreForm::System || !s.StorePath.empty()) {
    return "defers to the platform's own store and also names a file of its own";
  }
  return {};
}

std::string fixBreach(const Fix& fix) {
  if (fix.Command.empty()) return "carries a remediation with no command in it";
  if (!fix.Placeholders) {
    return "carries a remediation with no placeholder list, and an empty one is the answer for a command that is "
           "ready to paste";
  }
  if (fix.RequiresElevation && fix.Elevation.empty()) {
    return "says its remediation needs elevated rights and does not say why";
  }
  if (!fix.RequiresElevation && !fix.Elevation.empty()) {
    return "says its remediation needs no elevated rights and explains why it does";
  }
  for (const std::string& placeholder : *fix.Placeholders) {
    // Has to precede the search: find on an empty string succeeds at position 0, so an empty
    // placeholder would pass as present in the command.
    if (placeholder.empty()) return "names an empty placeholder, which no reader could find in the command";
    if (fix.Command.find(placeholder) == std::string::npos) {
      return fmt::format("names the placeholder {}, which does not appear in the command it belongs to",
                         base::Quote(placeholder));
    }
  }
  return {};
}

// A command is accepted only for a refusal over an unknown authority, and the store must then be
// either a file with a path or one of the three combinations counted as pathless. The command's
// own fields are judged last, by fixBreach.
std::string remediationBreach(const TrustStore& s) {
  if (!s.Fix) return {};
  const bool platform = s.Runtime == kSystemStore && s.StoreForm == StoreForm::System;
  const bool pathless = platform || (s.Runtime == "node" && s.StoreForm == StoreForm::Builtin) ||
                        (s.Runtime == "python" && s.StoreForm == StoreForm::System);
  if (!s.Refused()) return "carries a remediation command for a store that did not refuse the presented chain";
  if (s.TrustFailure != TrustFailure::UnknownAuthority) {
    return fmt::format(
        "carries a remediation command for a store that refused the chain because {}, which importing a "
        "certificate does not repair",
        s.TrustFailure.Meaning());
  }
  if (platform && !s.StorePath.empty()) {
    return "carries a remediation command for the platform's own store and a path beside it, and that store has no "
           "path to name";
  }
  if (!pathless && s.StoreForm != StoreForm::File) {
    return "carries a remediation command for a store that is not a file, so the command could only name a file "
           "nobody chose";
  }
  if (!pathless && s.StorePath.empty()) {
    return "carries a remediation command for a store with no path, and docs/20 rule 6 is that the path is the "
           "real one";
  }
  return fixBreach(*s.Fix);
}

// Every occurrence of `what` in `text` replaced by `with`, left to right.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // An empty pattern matches at every position, and each replacement would lengthen the text as
  // fast as the search moves on, so the loop would not end.
  if (what.empty()) return text;
  // The search goes on behind the inserted text, so a replacement that contains the pattern is not
  // replaced again. Replacing "aa" by " " in "aaa" gives " a".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// Splits on whether an inspection product is given. If it is, it needs a name and the attribute
// that carried it, and the wording is not examined. If not, summary and caveat are searched for
// accusing words after the issuer's name is cut from the summary: with the issuer "Example Root",
// "Signed by Example Root" leaves "signed by" and the caveat to search.
std::string accusationBreach(const SigningAuthority& a, const std::string& summary) {
  if (a.Inspection) {
    if (a.Inspection->Product.empty()) {
      return "names an inspection product with no name, so the one fact that would make the sentence sayable is "
             "missing";
    }
    if (a.Inspection->MatchedAttribute.empty()) {
      return "names an inspection product without saying which part of the issuer carried the name, and a claim of "
             "this sort travels with what it rests on or it does not travel";
    }
    return {};
  }
  // The issuer's own name may hold such a word; only the claim around it may not.
  const std::string claim = ReplaceAll(base::ToLower(summary), base::ToLower(a.Issuer), " ") + " " + a.Caveat;
  for (const std::string& word : AccusingWords()) {
    if (ContainsWordStem(claim, word)) {
      return fmt::format(
          "says {} while naming no inspection product, and every other field here has the same value for a "
          "middlebox and for an organisation's own authority",
          base::Quote(word));
    }
  }
  return {};
}

}  // namespace

std::string breach(const TrustStore& s) {
  if (s.Runtime.empty()) return "carries no runtime, and a store belonging to nothing is a row nobody can act on";
  if (s.Instance.empty()) return "carries no instance, and a runtime alone cannot tell two stores of it apart";
  if (!s.StoreForm.Valid()) {
    return fmt::format("carries the store form {}, which is outside the registry", base::Quote(s.StoreForm.String()));
  }
  if (s.StoreForm == StoreForm::File && s.StorePath.empty()) {
    return "calls the store a file and gives no path, and a path is the one thing a person needs to act";
  }
  if (s.StoreForm == StoreForm::Builtin && !s.StorePath.empty()) {
    return "calls the store a list compiled into the program and gives a path, which no edit there would change";
  }
  if (s.TrustAnchorCount < 0) {
    return fmt::format("reports {} trust anchors, which is not a count", s.TrustAnchorCount);
  }
  if (!s.SelectedBy) {
    return "carries no selection list at all, and an empty one is the answer when nothing selects this instance";
  }
  // Tests that a verdict is present, not that it is true, so a refusal needs a variant too; a pip
  // row without a verdict may leave it empty.
  if (s.Runtime == "pip" && s.Variant.empty() && s.TrustsPresentedChain) {
    return "judges a chain for pip without saying which of pip's two lists it judged";
  }
  if (s.Runtime == "pip" && !s.Variant.empty() && s.Variant != "truststore" && s.Variant != "certifi") {
    return fmt::format("is a pip row of the variant {}, and only {} and {} say which list pip trusts",
                       base::Quote(s.Variant), base::Quote("truststore"), base::Quote("certifi"));
  }
  // The order counts: refusalBreach has to establish that a refusal carries a registered failure
  // before remediationBreach asks that failure for its Meaning().
  for (auto rules : {stateBreach, refusalBreach, deferralBreach, remediationBreach}) {
    if (std::string clause = rules(s); !clause.empty()) return clause;
  }
  return {};
}

std::string breach(const SigningAuthority& a, const std::string& summary) {
  if (a.Issuer.empty()) {
    return "names no issuer, and RFC 5280 section 4.1.2.4 forbids a certificate with an empty one";
  }
  if (a.LeafFingerprint.empty()) {
    return "carries no fingerprint, so the claim it makes could not be checked against anybody else's tools";
  }
  if (!a.HeldBy.Valid()) {
    return fmt::format("says the signer is held by {}, which is outside the registry", base::Quote(a.HeldBy.String()));
  }
  if (!a.TrustingStores) {
    return "leaves the trusting stores unset, and an empty list is an answer while a missing one is not";
  }
  if (!a.RefusingStores) {
    return "leaves the refusing stores unset, and an empty list is an answer while a missing one is not";
  }
  if (a.Caveat.empty()) {
    return "carries no caveat, and a claim of this sort travels with what it does not settle or it does not travel";
  }
  if (std::string clause = accusationBreach(a, summary); !clause.empty()) return clause;
  // The two lists together have to fit HeldBy. One trusting store and no refusing one makes
  // trusting true and refusing false, which suits AllStores; NoStores needs the reverse, and
  // SomeStores needs both true.
  const bool trusting = !a.TrustingStores->empty();
  const bool refusing = !a.RefusingStores->empty();
  if (a.HeldBy == AnchorHolding::NoStores && (trusting || !refusing)) {
    return "says no store holds the signer while naming a store that does";
  }
  if (a.HeldBy == AnchorHolding::AllStores && (!trusting || refusing)) {
    return "says every store holds the signer while naming a store that refused it";
  }
  if (a.HeldBy == AnchorHolding::SomeStores && (!trusting || !refusing)) {
    return "says some stores hold the signer and some do not, and does not name both sides";
  }
  return {};
}

}  // namespace vantrel::core::report::contract
