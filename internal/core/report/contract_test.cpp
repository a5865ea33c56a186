/*
 * Checks the rules that a finding as a whole must satisfy, and those of the bodies for environment
 * variables, name resolution, TCP connects and TLS handshakes. The first test proves that the
 * fixtures pass unchanged; the later ones alter a fixture and expect a certain clause, or an empty
 * one where the altered finding is still valid. That base matters because a finding yields one
 * clause, so a fixture that already broke a rule could hide the fault a row is about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/core/report/fixture_test.hpp"

namespace vantrel::core::report {
namespace {

using fixture::ExpectClauses;
using fixture::With;

// Guards the starting point of the rows in the other tests: twelve fixtures, among them both views
// of name resolution and two trust stores, must come out with an empty clause. A new kind of body
// is covered here once its fixture is added to this list by hand.
TEST(ContractTest, EveryBodyHasAFindingThatKeepsItsContract) {
  for (const Finding& f :
       {fixture::Variable(), fixture::DirectAnswer(), fixture::SystemAnswer(), fixture::Connect(), fixture::Handshake(),
        fixture::PlatformStore(), fixture::RefusingStore(), fixture::Authority(), fixture::Stack(),
        fixture::StackComparison(), fixture::Script(), fixture::Challenge()}) {
    EXPECT_EQ(f.Breach(), "") << f.Kind.String();
  }
}

TEST(ContractTest, Envelope) {
  // The rows also pin the order of judgement: a bad kind is reported ahead of an empty summary,
  // and a stray body can be reported ahead of a missing one. In the last row the envelope is
  // sound, so port 0 shows that the body's own rules get their turn.
  ExpectClauses({
      {"upper-case kind is judged before the empty summary",
       With(fixture::Connect(),
            [](Finding& f) {
              f.Kind = FindingKind("TCP_CONNECT");
              // A second fault on top of the bad kind; if the two checks changed places, the
              // summary clause would come out instead and the row would fail.
              f.Summary.clear();
            }),
       "carries the kind \"TCP_CONNECT\", which is outside the registry"},
      {"no summary", With(fixture::Connect(), [](Finding& f) { f.Summary.clear(); }),
       "carries no summary, and the summary is the one line a surface can render without knowing the kind"},
      {"unknown source", With(fixture::Connect(), [](Finding& f) { f.Source = Source("guessed"); }),
       "carries the source \"guessed\", so it does not say how strongly it is known"},
      {"no body", With(fixture::DirectAnswer(), [](Finding& f) { f.NameResolution.reset(); }),
       "says it is name_resolution and carries no body of that kind"},
      // The walk in kind order meets the stray body first.
      {"another body instead of its own",
       With(fixture::Connect(),
            [](Finding& f) {
              f.TCPConnect.reset();
              // Copies the body out of a freshly built valid fixture, so the stray body breaks no
              // rule of its own and its mere presence is the fault.
              f.EnvironmentVariable = fixture::Variable().EnvironmentVariable;
            }),
       "says it is tcp_connect and carries a environment_variable body as well"},
      {"a second body after its own",
       With(fixture::Variable(), [](Finding& f) { f.ProxyChallenge = fixture::Challenge().ProxyChallenge; }),
       "says it is environment_variable and carries a proxy_challenge body as well"},
      // The envelope passes, and the body's own rules decide.
      {"body rule reached", With(fixture::Connect(), [](Finding& f) { f.TCPConnect->Port = 0; }),
       "carries port 0, which is not a port"},
  });
}

TEST(ContractTest, EnvironmentVariable) {
  // Leaves the variable in the valid unset state. Both fields have to change together: with Set
  // false alone the fixture's value remains, which is the row "unset with a value".
  auto unset = [](Finding& f) {
    f.EnvironmentVariable->Set = false;
    f.EnvironmentVariable->Value.clear();
  };
  // An empty value passes whether Set is true or false, so "set to nothing" and "not set at all"
  // stay two different answers.
  ExpectClauses({
      {"unset and empty", With(fixture::Variable(), unset), ""},
      {"set to nothing", With(fixture::Variable(), [](Finding& f) { f.EnvironmentVariable->Value.clear(); }), ""},
      {"no name", With(fixture::Variable(), [](Finding& f) { f.EnvironmentVariable->Name.clear(); }),
       "carries an environment variable with no name, which would render as a row with nothing in front of it"},
      {"unset with a value", With(fixture::Variable(), [](Finding& f) { f.EnvironmentVariable->Set = false; }),
       "says HTTPS_PROXY is not set and carries a value for it anyway"},
      {"unset with credentials",
       With(fixture::Variable(),
            [&](Finding& f) {
              unset(f);
              // Comes after unset has emptied the value, otherwise the clause about a leftover
              // value could be reported in place of the one about masking.
              f.EnvironmentVariable->CarriedCredentials = true;
            }),
       "says HTTPS_PROXY is not set and that masking took something out of it"},
  });
}

TEST(ContractTest, NameResolution) {
  // There is one wrapper for each view, since the same field can be required in one and barred in
  // the other: a direct query must name its resolver and record type, while the system view must
  // leave both empty.
  auto direct = [](const std::function<void(NameResolution&)>& change) {
    return With(fixture::DirectAnswer(), [&](Finding& f) { change(*f.NameResolution); });
  };
  auto system = [](const std::function<void(NameResolution&)>& change) {
    return With(fixture::SystemAnswer(), [&](Finding& f) { change(*f.NameResolution); });
  };
  // Leaves an empty list in place. With NOERROR beside it that is a full answer, a name that
  // exists without records of this type, so no clause is expected.
  auto noAddresses = [](NameResolution& r) { r.Addresses = std::vector<std::string>{}; };
  // The direct view needs exactly one of response code and reason, and the rows cover code alone,
  // reason alone, neither and both. The view "System" and the divergence "Agree" are refused for
  // their capital letter, so the closed lists are matched with case.
  ExpectClauses({
      {"direct NOERROR without addresses", direct(noAddresses), ""},
      {"system timeout without addresses",
       system([](NameResolution& r) {
         r.NoAnswer = NoAnswer::Timeout;
         // The system fixture holds one address, as the row "reason with an address" shows, so the
         // list has to go before a timeout can stand.
         r.Addresses.reset();
         r.Divergence = Divergence::OneSided;
       }),
       ""},
      {"direct with a reason and no code",
       direct([](NameResolution& r) {
         r.ResponseCode.clear();
         r.NoAnswer = NoAnswer::Timeout;
         r.Addresses.reset();
       }),
       ""},
      {"no name", direct([](NameResolution& r) { r.Name.clear(); }),
       "carries a resolution answer for no name, which would render as a row with nothing in front of it"},
      {"unknown view", direct([](NameResolution& r) { r.View = ResolutionView("System"); }),
       "was seen through the view \"System\", so it does not say which of the two lenses it came from"},
      {"negative duration", direct([](NameResolution& r) { r.DurationMS = -4; }),
       "says resolving example.com took -4 milliseconds"},
      {"unknown divergence", system([](NameResolution& r) { r.Divergence = Divergence("Agree"); }),
       "says the two views of example.com diverge as \"Agree\", which is outside the closed list of classes this "
       "program names"},
      {"direct with a divergence", direct([](NameResolution& r) { r.Divergence = Divergence::Agree; }),
       "is a direct query for example.com and carries the divergence \"agree\", which describes the pair of views "
       "rather than this one answer"},
      {"system names a resolver", system([](NameResolution& r) { r.Resolver = "192.0.2.53"; }),
       "is the system view of example.com and names 192.0.2.53 as the resolver that answered, which this system "
       "does not report"},
      {"system with a code", system([](NameResolution& r) { r.ResponseCode = "NOERROR"; }),
       "is the system view of example.com and carries the response code NOERROR, which the system resolver does not "
       "hand back"},
      {"system with a type", system([](NameResolution& r) { r.QueryType = "AAAA"; }),
       "is the system view of example.com and says it asked for AAAA, which that view does not split by"},
      {"direct and derived", With(fixture::DirectAnswer(), [](Finding& f) { f.Source = Source::Derived; }),
       "is our own query for example.com and says it was derived rather than observed"},
      {"direct without resolver", direct([](NameResolution& r) { r.Resolver.clear(); }),
       "is a direct query for example.com and cannot say which resolver was asked"},
      {"direct without type", direct([](NameResolution& r) { r.QueryType.clear(); }),
       "is a direct query for example.com and does not say which record type it asked for"},
      {"direct with neither code nor reason", direct([](NameResolution& r) { r.ResponseCode.clear(); }),
       "is a direct query for example.com and says neither what the resolver answered nor why it did not, which is "
       "the one thing this view exists to establish"},
      {"direct with both code and reason", direct([](NameResolution& r) { r.NoAnswer = NoAnswer::Timeout; }),
       "is a direct query for example.com carrying the response code NOERROR and also the reason \"timeout\" for "
       "having none"},
      {"unknown reason", system([](NameResolution& r) { r.NoAnswer = NoAnswer("lost"); }),
       "says resolving example.com produced no answer because \"lost\", which is outside the closed list"},
      {"reason with an address", system([](NameResolution& r) { r.NoAnswer = NoAnswer::Timeout; }),
       "says resolving example.com produced no answer (timeout) and lists 1 address(es) from it"},
      {"NXDOMAIN with addresses",
       direct([](NameResolution& r) {
         r.ResponseCode = "NXDOMAIN";
         r.Addresses = std::vector<std::string>{"192.0.2.10", "192.0.2.11"};
       }),
       "says example.com does not exist and lists 2 address(es) for it"},
  });
}

TEST(ContractTest, TCPConnect) {
  auto connect = [](const std::function<void(TCPConnect&)>& change) {
    return With(fixture::Connect(), [&](Finding& f) { change(*f.TCPConnect); });
  };
  ExpectClauses({
      {"IPv6 with a zone", connect([](TCPConnect& c) { c.Address = "fe80::1%3"; }), ""},
      {"not attempted in no time",
       connect([](TCPConnect& c) {
         c.Outcome = ConnectOutcome::NotAttempted;
         c.DurationMS = 0;
       }),
       ""},
      {"no address", connect([](TCPConnect& c) { c.Address.clear(); }),
       "carries a connection attempt to no address at all"},
      {"a name", connect([](TCPConnect& c) { c.Address = "localhost"; }),
       "says it connected to \"localhost\", which is a name rather than an address - this layer connects to what the "
       "previous one resolved"},
      {"leading zero", connect([](TCPConnect& c) { c.Address = "192.0.2.010"; }),
       "says it connected to \"192.0.2.010\", which is a name rather than an address - this layer connects to what "
       "the previous one resolved"},
      {"port too high", connect([](TCPConnect& c) { c.Port = 65536; }), "carries port 65536, which is not a port"},
      // A saved report holds 64-bit numbers; one that wraps to a port is still none.
      {"port beyond 32 bits", connect([](TCPConnect& c) { c.Port = 4294967297; }),
       "carries port 4294967297, which is not a port"},
      {"unknown outcome", connect([](TCPConnect& c) { c.Outcome = ConnectOutcome("dropped"); }),
       "carries the outcome \"dropped\", which is outside the closed list"},
      {"negative duration", connect([](TCPConnect& c) { c.DurationMS = -1; }),
       "says connecting to 192.0.2.10 took -1 milliseconds"},
      {"not attempted with time spent",
       connect([](TCPConnect& c) {
         c.Outcome = ConnectOutcome::NotAttempted;
         c.DurationMS = 5;
       }),
       "says 192.0.2.10 was never actually tried (not_attempted) and still reports 5 milliseconds spent"},
  });
}

TEST(ContractTest, TLSHandshake) {
  // A completed handshake has three valid shapes here: the first address with its full chain, a
  // later address with a comparison, and one that presented nothing. The fixture is the first of
  // them; the helpers below derive the other two and the handshake that did not complete.
  auto shake = [](const std::function<void(TLSHandshake&)>& change) {
    return With(fixture::Handshake(), [&](Finding& f) { change(*f.TLSHandshake); });
  };
  // A handshake that did not complete and says only why.
  auto failed = [](TLSHandshake& h) { h = TLSHandshake{.Address = h.Address, .Port = h.Port, .NotCompleted = "reset"}; };
  // A later address that completed and compares its leaf with the first.
  auto later = [](TLSHandshake& h) {
    h.Chain = std::vector<Certificate>{};
    h.ChainComplete = false;
    // False is a result, a leaf that differs from the first one, and it satisfies the rule; the
    // row that resets this field shows that silence does not.
    h.MatchesFirstAddress = false;
  };
  // A completed handshake that presented nothing.
  auto bare = [](TLSHandshake& h) {
    // An empty leaf fingerprint marks that no certificate arrived. The other fields have to follow
    // it, since a chain, a complete flag or a coverage answer left behind would contradict it, as
    // the rows at the end show.
    h.LeafFingerprintSHA256.clear();
    h.Chain.reset();
    h.ChainComplete = false;
    h.NameCovered.reset();
  };
  auto then = [](auto first, auto second) {
    // Captures by copy, because first and second are parameters that are gone by the time the
    // returned lambda runs.
    return [=](TLSHandshake& h) {
      // The base state goes first: failed replaces the whole struct and would erase whatever
      // second had set.
      first(h);
      second(h);
    };
  };
  // Rows built on failed add one leftover to a valid failure, and even NameCovered = false is too
  // much, since it is an answer. The rows about an issuer and a fingerprint spoil position 1, so
  // the checks must go past the leaf, and the fixture's chain must hold at least two certificates.
  // Port 4294967739 is 2^32 + 443 and would pass for 443 if cut to 32 bits.
  ExpectClauses({
      {"not completed, with a reason", shake(failed), ""},
      {"later address compared", shake(later), ""},
      {"nothing presented", shake(bare), ""},
      {"no address", shake([](TLSHandshake& h) { h.Address.clear(); }),
       "carries no address, and a row nobody can attribute is a row nobody can act on"},
      {"no port", shake([](TLSHandshake& h) { h.Port = 0; }), "reports port 0, which is not a port"},
      {"port beyond 32 bits", shake([](TLSHandshake& h) { h.Port = 4294967739; }),
       "reports port 4294967739, which is not a port"},
      {"not completed, silent", shake(then(failed, [](TLSHandshake& h) { h.NotCompleted.clear(); })),
       "says no handshake completed and does not say why, and silence about a failure is forbidden"},
      {"not completed, a suite", shake(then(failed, [](TLSHandshake& h) { h.CipherSuite = 0x1301; })),
       "says no handshake completed and still reports what was negotiated, which would be a measurement of something "
       "that did not happen"},
      {"not completed, an ALPN", shake(then(failed, [](TLSHandshake& h) { h.ALPN = "h2"; })),
       "says no handshake completed and still reports what was negotiated, which would be a measurement of something "
       "that did not happen"},
      {"not completed, a leaf", shake(then(failed, [](TLSHandshake& h) { h.LeafFingerprintSHA256 = fixture::kLeaf; })),
       "says no handshake completed and still carries a certificate, which nothing could have presented"},
      {"not completed, complete chain", shake(then(failed, [](TLSHandshake& h) { h.ChainComplete = true; })),
       "says no handshake completed and calls the chain complete, and there was no chain"},
      {"not completed, name covered", shake(then(failed, [](TLSHandshake& h) { h.NameCovered = false; })),
       "says no handshake completed and still says whether a certificate covers the name, and none arrived"},
      {"completed and why not", shake([](TLSHandshake& h) { h.NotCompleted = "reset"; }),
       "says the handshake completed and also says why it did not"},
      {"chain and comparison", shake([](TLSHandshake& h) { h.MatchesFirstAddress = true; }),
       "carries the full chain and a comparison against the first address, and the row carrying the chain IS the "
       "first address"},
      {"neither chain nor comparison", shake(then(later, [](TLSHandshake& h) { h.MatchesFirstAddress.reset(); })),
       "carries neither the chain nor a comparison against the one that does, so it says nothing about what this "
       "address presented"},
      {"leaf not first in chain", shake([](TLSHandshake& h) { h.LeafFingerprintSHA256 = fixture::kIssuer; }),
       "reports a leaf fingerprint that is not the fingerprint of the first certificate in its own chain"},
      {"second certificate without issuer", shake([](TLSHandshake& h) { (*h.Chain)[1].Issuer.clear(); }),
       "carries a certificate at position 1 with no issuer at all, which RFC 5280 forbids - so nothing can say who "
       "signed it"},
      {"second certificate without fingerprint", shake([](TLSHandshake& h) { (*h.Chain)[1].FingerprintSHA256.clear(); }),
       "carries a certificate at position 1 with no fingerprint, and the fingerprint is the evidence a claim about "
       "interception has to travel with"},
      {"coverage unknown", shake([](TLSHandshake& h) { h.NameCovered.reset(); }),
       "presented a certificate and does not say whether it covers the name this run asked for"},
      {"nothing presented, a chain", shake(then(bare, [](TLSHandshake& h) { h.Chain = fixture::Handshake().TLSHandshake->Chain; })),
       "says nothing was presented and still carries a chain, so it contradicts itself about what arrived"},
      {"nothing presented, compared", shake(then(bare, [](TLSHandshake& h) { h.MatchesFirstAddress = true; })),
       "says nothing was presented and still compares what it presented against the first address"},
      {"nothing presented, complete", shake(then(bare, [](TLSHandshake& h) { h.ChainComplete = true; })),
       "says nothing was presented and calls the chain complete, and there was no chain"},
      {"nothing presented, covered", shake(then(bare, [](TLSHandshake& h) { h.NameCovered = true; })),
       "says nothing was presented and still says whether it covers the name"},
  });
}

}  // namespace
}  // namespace vantrel::core::report
