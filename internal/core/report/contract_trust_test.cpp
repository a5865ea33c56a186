/*
 * Checks the contracts of trust-store and signing-authority findings through tables of cases. A
 * row takes a fixture that keeps its contract, changes it through a callback, and states the
 * clause Breach must return, with an empty string for a finding that is still valid. ExpectClauses
 * compares whole strings, so rewording a clause in the contract needs the same edit here. Breach
 * returns a single clause, so a row meant to show one rule has to keep the other fields consistent
 * with the remaining rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/core/report/fixture_test.hpp"

namespace vantrel::core::report {
namespace {

using fixture::ExpectClauses;
using fixture::With;

// Hands the change the trust-store body itself, so a row need not unwrap the finding. Capturing
// the callback by reference is enough because With runs it before returning, and the finding that
// comes back holds no reference to it.
Finding PlatformWith(const std::function<void(TrustStore&)>& change) {
  return With(fixture::PlatformStore(), [&](Finding& f) { change(*f.TrustStore); });
}
// The same for a store that refused. Its fixture carries a Fix, which is why the callbacks given
// to this helper may write through s.Fix without setting it first; the platform fixture has none.
Finding Refusing(const std::function<void(TrustStore&)>& change) {
  return With(fixture::RefusingStore(), [&](Finding& f) { change(*f.TrustStore); });
}

// The platform store when it could give no verdict.
void Unassessed(TrustStore& s) {
  // An absent verdict is different from false: Refused() is false here, so no trust failure is
  // owed, but a reason in NotAssessed is.
  s.TrustsPresentedChain.reset();
  s.NotAssessed = "the store could not be opened";
  // The platform fixture starts at 140 anchors, and a store that could not be read may not count
  // any.
  s.TrustAnchorCount = 0;
}

// A node store that defers its judgement to the platform store.
void Deferring(TrustStore& s) {
  // Replaces the whole body, so nothing of the platform fixture survives: Runtime is no longer
  // "system-store" and the anchor count falls from 140 to 0. StorePath stays empty because a
  // deferring store may not name a file of its own. Callers that adjust a deferring store must do
  // so after this call, or the assignment wipes their change.
  s = TrustStore{.Runtime = "node",
                 .Instance = "/usr/bin/node",
                 .StoreForm = StoreForm::System,
                 .DefersTo = StoreRef{.Runtime = "system-store", .Instance = "linux"},
                 .TrustsPresentedChain = true,
                 .SelectedBy = std::vector<std::string>{"NODE_USE_SYSTEM_CA"}};
}

// The opening rows expect an empty clause and mark the edge of what is allowed; the later ones
// mostly break one rule each. Several rules come in pairs that guard both directions, such as a
// refusal without a failure and a failure without a refusal, so a change to one side should be
// checked against its partner.
TEST(TrustContractTest, TrustStore) {
  ExpectClauses({
      {"platform store without a verdict", PlatformWith(Unassessed), ""},
      {"deferring store", PlatformWith(Deferring), ""},
      {"pip with its certifi list",
       Refusing([](TrustStore& s) {
         // Runtime and Variant go together: with the runtime alone, this row would be the one
         // below that judges a chain for pip without saying which list was used.
         s.Runtime = "pip";
         s.Variant = "certifi";
       }),
       ""},
      {"python pathless with a fix",
       Refusing([](TrustStore& s) {
         // The runtime is what makes this valid. The last row of this table makes the same change
         // of form and path on the curl fixture, and there the remediation command is a breach.
         s.Runtime = "python";
         s.StoreForm = StoreForm::System;
         s.StorePath.clear();
       }),
       ""},
      {"fix ready to paste", Refusing([](TrustStore& s) {
         // The list is present and empty, which says the command is ready to paste. Resetting it
         // instead is a breach, as the Fix test shows. The command still contains ISSUER.pem, and
         // the row expects no complaint about that.
         s.Fix->Placeholders = std::vector<std::string>{};
       }), ""},
      {"no runtime", PlatformWith([](TrustStore& s) { s.Runtime.clear(); }),
       "carries no runtime, and a store belonging to nothing is a row nobody can act on"},
      {"no instance", PlatformWith([](TrustStore& s) { s.Instance.clear(); }),
       "carries no instance, and a runtime alone cannot tell two stores of it apart"},
      {"no form", PlatformWith([](TrustStore& s) { s.StoreForm = StoreForm(); }),
       "carries the store form \"\", which is outside the registry"},
      {"file without path", Refusing([](TrustStore& s) { s.StorePath.clear(); }),
       "calls the store a file and gives no path, and a path is the one thing a person needs to act"},
      {"builtin with path", Refusing([](TrustStore& s) { s.StoreForm = StoreForm::Builtin; }),
       "calls the store a list compiled into the program and gives a path, which no edit there would change"},
      {"negative anchors", PlatformWith([](TrustStore& s) { s.TrustAnchorCount = -1; }),
       "reports -1 trust anchors, which is not a count"},
      {"no selection list", PlatformWith([](TrustStore& s) { s.SelectedBy.reset(); }),
       "carries no selection list at all, and an empty one is the answer when nothing selects this instance"},
      {"pip judged without variant", Refusing([](TrustStore& s) { s.Runtime = "pip"; }),
       "judges a chain for pip without saying which of pip's two lists it judged"},
      {"pip of another variant",
       Refusing([](TrustStore& s) {
         // Here the variant is present but is not one of the two that identify a pip list, so this
         // reaches a different clause from the row with no variant at all.
         s.Runtime = "pip";
         s.Variant = "system";
       }),
       "is a pip row of the variant \"system\", and only \"truststore\" and \"certifi\" say which list pip trusts"},
      {"silent about no verdict", PlatformWith([](TrustStore& s) { s.TrustsPresentedChain.reset(); }),
       "gives no verdict on the presented chain and does not say why, and silence about a failure is forbidden"},
      {"unread store with anchors",
       PlatformWith([](TrustStore& s) {
         // Unassessed has to run first because it sets the count to 0. In the other order the 3
         // would be overwritten and the finding would keep its contract.
         Unassessed(s);
         s.TrustAnchorCount = 3;
       }),
       "could not read the store and still counts anchors in it, which nothing could have counted"},
      {"verdict and why not", PlatformWith([](TrustStore& s) { s.NotAssessed = "no reason"; }),
       "gives a verdict on the presented chain and also says why it could not"},
      {"negative unreadable", PlatformWith([](TrustStore& s) { s.UnreadableCount = -2; }),
       "reports -2 certificates it could not read, which is not a count"},
      {"unreadable beside a refusal", Refusing([](TrustStore& s) { s.UnreadableCount = 1; }),
       "counts certificates it could not read beside a chain it did not trust, and such a refusal cannot be told"},
      {"unreadable beside a trust", PlatformWith([](TrustStore& s) { s.UnreadableCount = 1; }), ""},
      {"refusal without failure", Refusing([](TrustStore& s) { s.TrustFailure = TrustFailure(); }),
       "refuses the presented chain and does not say in which way, and only one of those ways is fixable"},
      {"failure without refusal", PlatformWith([](TrustStore& s) { s.TrustFailure = TrustFailure::Expired; }),
       "names a way of refusing the presented chain that it did not refuse"},
      {"refusal detail without refusal", PlatformWith([](TrustStore& s) { s.RefusalDetail = "x509: unknown authority"; }),
       "explains a refusal of the presented chain that it did not make"},
      {"unknown failure", Refusing([](TrustStore& s) { s.TrustFailure = TrustFailure("revoked"); }),
       "carries the trust failure \"revoked\", which is outside the registry"},
      {"platform list closes an expired chain",
       Refusing([](TrustStore& s) {
         // Expired replaces UnknownAuthority, and the fix has to go with it, since a remediation
         // for an expired chain is a breach of its own. That leaves PlatformListCloses as the only
         // field at odds with the failure.
         s.TrustFailure = TrustFailure::Expired;
         s.Fix.reset();
         s.PlatformListCloses = true;
       }),
       "says the platform's list would close the chain, and only a chain refused for an unknown authority is one "
       "more certificates close"},
      {"defers to curl", PlatformWith([](TrustStore& s) {
         // Deferring fills DefersTo, which is absent in the platform fixture, so it must run
         // before the optional is dereferenced.
         Deferring(s);
         s.DefersTo->Runtime = "curl";
       }),
       "defers to a \"curl\" row, and only the platform's own store is one a runtime defers to"},
      {"defers to no instance", PlatformWith([](TrustStore& s) {
         // Only the instance is cleared, so the reference still points at "system-store" and
         // passes the rule about which runtime may be deferred to.
         Deferring(s);
         s.DefersTo->Instance.clear();
       }),
       "defers to the platform's own store without saying which instance of it"},
      {"platform store defers to itself", PlatformWith([](TrustStore& s) {
         // This is the same reference that Deferring uses validly for node. It is a breach here
         // because Runtime is still "system-store", so the store would refer to itself.
         s.DefersTo = StoreRef{.Runtime = "system-store", .Instance = "linux"};
       }),
       "is the platform's own store and defers to it as well, which judges one store twice"},
      {"defers and names a file", PlatformWith([](TrustStore& s) {
         // Form and path are set together, after Deferring has replaced the body. A file form with
         // no path would break the separate rule that a file store must give its path.
         Deferring(s);
         s.StoreForm = StoreForm::File;
         s.StorePath = "/etc/ssl/cert.pem";
       }),
       "defers to the platform's own store and also names a file of its own"},
      {"fix for a trusting store", PlatformWith([](TrustStore& s) { s.Fix = fixture::RefusingStore().TrustStore->Fix; }),
       "carries a remediation command for a store that did not refuse the presented chain"},
      {"fix for an expired chain", Refusing([](TrustStore& s) { s.TrustFailure = TrustFailure::Expired; }),
       "carries a remediation command for a store that refused the chain because a certificate in the path is past "
       "its validity, which importing a certificate does not repair"},
      {"fix for the platform store with a path",
       Refusing([](TrustStore& s) {
         // The fixture's StorePath is deliberately left in place: the clause is about the
         // platform's own store having a fix and a path at once.
         s.Runtime = "system-store";
         s.StoreForm = StoreForm::System;
       }),
       "carries a remediation command for the platform's own store and a path beside it, and that store has no path "
       "to name"},
      {"fix for a store that is no file",
       Refusing([](TrustStore& s) {
         // The path is cleared along with the form, leaving a curl store that is no file but still
         // carries the fixture's command, which appends to a file.
         s.StoreForm = StoreForm::System;
         s.StorePath.clear();
       }),
       "carries a remediation command for a store that is not a file, so the command could only name a file nobody "
       "chose"},
  });
}

// Breaks the remediation one field at a time. The fixture's command contains ISSUER.pem, lists
// that word as its placeholder, and gives a reason for needing elevated rights.
TEST(TrustContractTest, Fix) {
  // Adds one more layer over Refusing, so a row sees only the Fix. The nested callbacks run before
  // Refusing returns, which keeps the captured references valid.
  auto fix = [](const std::function<void(Fix&)>& change) {
    return Refusing([&](TrustStore& s) { change(*s.Fix); });
  };
  // RequiresElevation and Elevation must agree both ways, so one row clears the reason and another
  // clears the flag. An empty placeholder needs its own rule because a substring search finds an
  // empty string in every command. The last row shows that the search respects case: "issuer.pem"
  // is not found in a command that spells it "ISSUER.pem".
  ExpectClauses({
      {"no command", fix([](Fix& f) { f.Command.clear(); }), "carries a remediation with no command in it"},
      {"no placeholder list", fix([](Fix& f) { f.Placeholders.reset(); }),
       "carries a remediation with no placeholder list, and an empty one is the answer for a command that is ready to "
       "paste"},
      {"elevation without why", fix([](Fix& f) { f.Elevation.clear(); }),
       "says its remediation needs elevated rights and does not say why"},
      {"why without elevation", fix([](Fix& f) { f.RequiresElevation = false; }),
       "says its remediation needs no elevated rights and explains why it does"},
      {"empty placeholder", fix([](Fix& f) { f.Placeholders->push_back(""); }),
       "names an empty placeholder, which no reader could find in the command"},
      {"placeholder differs in case", fix([](Fix& f) { f.Placeholders = std::vector<std::string>{"issuer.pem"}; }),
       "names the placeholder \"issuer.pem\", which does not appear in the command it belongs to"},
  });
}

// Covers the required fields, the agreement between HeldBy and the two store lists, and the words
// a finding may not use unless it names an inspection product.
TEST(TrustContractTest, SigningAuthority) {
  // The callback receives the finding as well as its body because the wording rules read Summary,
  // which lives on the finding, as well as Caveat, which lives on the body.
  auto authority = [](const std::function<void(Finding&, SigningAuthority&)>& change) {
    return With(fixture::Authority(), [&](Finding& f) { change(f, *f.SigningAuthority); });
  };
  // The tail shared by the wording rows. Each puts the matched word in front of it, giving for
  // example: says "mitm" while naming no inspection product, and so on.
  const std::string accused =
      "while naming no inspection product, and every other field here has the same value for a middlebox and for an "
      "organisation's own authority";
  // The wording rows show that a match ignores case and reports the stem: "Intercepted" in the
  // summary comes back as "intercept". For "an eavesdropping mitm" the expected word is "mitm",
  // even though the other one stands before it in the text.
  ExpectClauses({
      {"held by none", With(fixture::Authority(AnchorHolding::NoStores), [](Finding& f) {
         // The fixture lists one store on each side whatever holding it is given, so NoStores is
         // only consistent once the trusting list is emptied. It is emptied, not reset, because an
         // absent list is a breach.
         f.SigningAuthority->TrustingStores->clear();
       }), ""},
      {"held by all", With(fixture::Authority(AnchorHolding::AllStores), [](Finding& f) {
         // The mirror case: AllStores needs the refusing list emptied, while the trusting list
         // keeps its one entry.
         f.SigningAuthority->RefusingStores->clear();
       }), ""},
      {"accusing word inside the issuer's own name",
       authority([](Finding& f, SigningAuthority& a) {
         // Issuer and Summary change together. The summary may contain the word only because it is
         // quoting the issuer's name.
         a.Issuer = "CN=MITM Labs Root";
         f.Summary = "CN=MITM Labs Root signed the leaf";
       }),
       ""},
      {"named inspection product", authority([](Finding& f, SigningAuthority& a) {
         // Naming a product makes the wording allowed. Both Product and MatchedAttribute are set,
         // since leaving out either is a breach.
         f.Summary = "an intercepting proxy signed the leaf";
         a.Inspection = Inspection{.Product = "Acme Inspect", .MatchedAttribute = "O"};
       }), ""},
      {"no issuer", authority([](Finding&, SigningAuthority& a) { a.Issuer.clear(); }),
       "names no issuer, and RFC 5280 section 4.1.2.4 forbids a certificate with an empty one"},
      {"no fingerprint", authority([](Finding&, SigningAuthority& a) { a.LeafFingerprint.clear(); }),
       "carries no fingerprint, so the claim it makes could not be checked against anybody else's tools"},
      {"unknown holding", authority([](Finding&, SigningAuthority& a) { a.HeldBy = AnchorHolding("most_stores"); }),
       "says the signer is held by \"most_stores\", which is outside the registry"},
      {"trusting unset", authority([](Finding&, SigningAuthority& a) { a.TrustingStores.reset(); }),
       "leaves the trusting stores unset, and an empty list is an answer while a missing one is not"},
      {"refusing unset", authority([](Finding&, SigningAuthority& a) { a.RefusingStores.reset(); }),
       "leaves the refusing stores unset, and an empty list is an answer while a missing one is not"},
      {"no caveat", authority([](Finding&, SigningAuthority& a) { a.Caveat.clear(); }),
       "carries no caveat, and a claim of this sort travels with what it does not settle or it does not travel"},
      {"unnamed product", authority([](Finding&, SigningAuthority& a) { a.Inspection = Inspection{.MatchedAttribute = "O"}; }),
       "names an inspection product with no name, so the one fact that would make the sentence sayable is missing"},
      {"product without attribute",
       authority([](Finding&, SigningAuthority& a) { a.Inspection = Inspection{.Product = "Acme Inspect"}; }),
       "names an inspection product without saying which part of the issuer carried the name, and a claim of this "
       "sort travels with what it rests on or it does not travel"},
      {"intercepted in the summary",
       authority([](Finding& f, SigningAuthority&) { f.Summary = "the connection was Intercepted by CN=Acme Root CA"; }),
       "says \"intercept\" " + accused},
      {"accusing word in the caveat",
       authority([](Finding&, SigningAuthority& a) { a.Caveat = "this may be a man in the middle"; }),
       "says \"man in the middle\" " + accused},
      {"first accusing word wins",
       authority([](Finding&, SigningAuthority& a) { a.Caveat = "an eavesdropping mitm"; }),
       "says \"mitm\" " + accused},
      {"none held while one trusts", With(fixture::Authority(AnchorHolding::NoStores), [](Finding&) {}),
       "says no store holds the signer while naming a store that does"},
      {"none held and none refuse", With(fixture::Authority(AnchorHolding::NoStores), [](Finding& f) {
         f.SigningAuthority->TrustingStores->clear();
         f.SigningAuthority->RefusingStores->clear();
       }),
       "says no store holds the signer while naming a store that does"},
      {"all held while one refuses", With(fixture::Authority(AnchorHolding::AllStores), [](Finding&) {}),
       "says every store holds the signer while naming a store that refused it"},
      {"some held with one side missing",
       authority([](Finding&, SigningAuthority& a) { a.TrustingStores = std::vector<std::string>{}; }),
       "says some stores hold the signer and some do not, and does not name both sides"},
  });
}

}  // namespace
}  // namespace vantrel::core::report
