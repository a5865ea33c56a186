/*
 * Drives Ask with a fake Shake that returns prepared answers, so grading, wording and limits are
 * tested without a network. Cert and Shown build certificates and completed handshakes, InputFor
 * turns a list of answers into an Input with one address each, and Graded and Check run a Case and
 * compare the result. The HandshakeGrade tests vary what the servers answer; the HandshakeAsk
 * tests vary the input, the time left and an attempt that throws. Expected texts are compared in
 * full in nearly every case, so a change of wording in the layer has to be made here too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "internal/core/handshake/handshake.hpp"

namespace vantrel::core::handshake {
namespace {

using namespace std::chrono_literals;
using status::Reason;
using status::Status;

constexpr std::string_view kHost = "svc.test";
// Ends the detail of the cases where no name covers the host; it is kept once so those cases agree
// to the letter.
constexpr std::string_view kNameTail =
    " - clients refuse that whatever they trust, so this is a fact about the server or about the name used to reach it";

// Subject, issuer, fingerprint and raw bytes are derived from the id, so two certificates with
// different ids differ in all four and two with the same id count as the same certificate. The
// padding makes a four-letter id such as "leaf" give a fingerprint of 64 characters.
Certificate Cert(std::string id, std::vector<std::string> dns = {}) {
  Certificate c;
  c.Subject = "CN=" + id;
  c.Issuer = "CN=issuer of " + id;
  c.FingerprintSHA256 = std::string(60, '0') + id;
  c.DNSNames = std::move(dns);
  c.Raw = Block(id.begin(), id.end());
  return c;
}

// A completed handshake presenting `chain`, its leaf's issuer sent when the
// chain holds more than the leaf.
base::Result<Presented> Shown(std::vector<Certificate> chain, NameMatch name = NameMatch::Covered) {
  Presented p{.Completed = true,
              .Version = "TLS 1.3",
              .CipherSuite = 0x1302,
              .CipherSuiteName = "TLS_AES_256_GCM_SHA384",
              .Protocol = "h2",
              .ServerName = std::string(kHost)};
  // The flag goes on the leaf alone. A chain of one leaves it as the caller set it, which is what
  // the case of the issuer not sent relies on.
  if (chain.size() > 1) chain.front().IssuerSent = true;
  // With no certificate there is nothing to match a name against, so the caller's value, Covered
  // by default, is overridden.
  if (chain.empty()) name = NameMatch::Unknown;
  p.Chain = std::move(chain);
  p.Name = name;
  return p;
}

const Certificate leaf = Cert("leaf", {"svc.test"});
const Certificate mid = Cert("mid");
// Stands in for mid behind the same leaf, which gives two chains that share a leaf and still
// differ.
const Certificate otherMid = Cert("mid2");

// One run and what it must give. The summaries are expected in address order, one for each answer,
// because Check compares the whole list at once.
struct Case {
  std::string name{};
  std::vector<base::Result<Presented>> answers{};  // one per address, 192.0.2.1 up
  Status status{};
  Reason reason{};
  std::string detail{};
  std::vector<std::string> summaries{};
};

Input InputFor(const std::vector<base::Result<Presented>>& answers, std::vector<std::string>& addresses) {
  for (std::size_t i = 0; i < answers.size(); ++i) addresses.push_back(fmt::format("192.0.2.{}", i + 1));
  Input in;
  in.Addresses = [addresses] { return report::OptionalList<std::string>(addresses); };
  in.Port = 443;
  in.ServerName = std::string(kHost);
  in.Now = [] { return base::Instant(); };
  // Captures copies, since the Input outlives this call and the fake runs on the threads of the
  // fan-out. Finding the answer by address rather than by call order keeps the result the same
  // however those threads are scheduled.
  in.Shake = [addresses, answers](const base::Context&, const std::string& address, int port,
                                   const std::string& serverName) {
    EXPECT_EQ(port, 443);
    EXPECT_EQ(serverName, kHost);
    const auto at = std::find(addresses.begin(), addresses.end(), address) - addresses.begin();
    // An address that is not in the list gives an index equal to the number of answers, and at()
    // then throws. The test of an attempt that falls over depends on this.
    return answers.at(static_cast<std::size_t>(at));
  };
  return in;
}

// The background context has no deadline, so these cases are decided by the answers and not by the
// time left.
Result Graded(const Case& c) {
  std::vector<std::string> addresses;
  return Ask(base::Context::Background(), InputFor(c.answers, addresses));
}

// Holds the checks common to the graded cases: status, reason and detail of the layer, then the
// kind, source and Breach of each finding, and last the summaries as one list, so a missing, extra
// or misplaced row fails as well.
void Check(const Case& c, const Result& r) {
  EXPECT_EQ(r.Status, c.status);
  EXPECT_EQ(r.Reason, c.reason);
  EXPECT_EQ(r.Detail, c.detail);
  std::vector<std::string> summaries;
  for (const report::Finding& f : report::Listed(r.Findings)) {
    summaries.push_back(f.Summary);
    EXPECT_EQ(f.Kind, report::FindingKind::TLSHandshake);
    EXPECT_EQ(f.Source, report::Source::Detected);
    EXPECT_EQ(f.Breach(), "") << f.Summary;
  }
  EXPECT_EQ(summaries, c.summaries);
}

TEST(HandshakeGrade, ChainsAndNames) {
  Certificate selfSigned = Cert("self", {"svc.test"});
  // The flag is what separates this lone certificate from the lone leaf below: there is no other
  // issuer to send, so it passes where the leaf gets a warning.
  selfSigned.SelfSigned = true;
  Certificate elsewhere = Cert("elsewhere", {"other.test"});
  Certificate many = Cert("many", {"a.test", "b.test", "c.test"});
  // Two addresses on top of three DNS names make five names. The detail spells out the first three
  // and counts the rest as "2 more", so both kinds are included in the count.
  many.IPAddresses = {"192.0.2.9", "192.0.2.10"};
  Certificate noNames = Cert("bare");
  const std::string notCover = ", and its certificate does not cover svc.test";
  const Case cases[] = {
      {"leaf and intermediate",
       {Shown({leaf, mid})},
       Status::Pass, {}, "1 of 1 address(es) completed a handshake and presented the same chain of 2 certificate(s)",
       {"192.0.2.1 on port 443 presented 2 certificate(s)"}},
      {"lone self-signed leaf",
       {Shown({selfSigned})},
       Status::Pass, {}, "1 of 1 address(es) completed a handshake and presented the same chain of 1 certificate(s)",
       {"192.0.2.1 on port 443 presented 1 certificate(s)"}},
      {"lone leaf, issuer not sent",
       {Shown({leaf})},
       Status::Warn, {},
       "the server presented 1 certificate(s) and did not send the issuer of the first one, so only a client that already holds it can build a path",
       {"192.0.2.1 on port 443 presented 1 certificate(s)"}},
      {"one name that does not cover",
       {Shown({elsewhere, mid}, NameMatch::NotCovered)},
       Status::Fail, {},
       "the server presented a certificate for other.test, and that does not cover svc.test" + std::string(kNameTail),
       {"192.0.2.1 on port 443 presented 2 certificate(s)" + notCover}},
      {"five names, none covering",
       {Shown({many, mid}, NameMatch::NotCovered)},
       Status::Fail, {},
       "the server presented a certificate for a.test, b.test, c.test and 2 more, and none of those names covers svc.test" +
           std::string(kNameTail),
       {"192.0.2.1 on port 443 presented 2 certificate(s)" + notCover}},
      {"no names at all",
       {Shown({noNames, mid}, NameMatch::NotCovered)},
       Status::Fail, {},
       "the server presented a certificate with no host name or address in its subjectAltName, so nothing in it covers svc.test" +
           std::string(kNameTail),
       {"192.0.2.1 on port 443 presented 2 certificate(s)" + notCover}},
      {"common name only",
       {Shown({noNames, mid}, NameMatch::CommonNameOnly)},
       Status::Warn, {},
       "the server presented a certificate with no subjectAltName, naming svc.test only in its common name - clients following RFC 9525 refuse that and older ones may still accept it, so whether this connection works depends on the client",
       {"192.0.2.1 on port 443 presented 2 certificate(s), and its certificate names svc.test only in its common name"}},
      {"two of three not covered; the first not covered is named, not the common-name one",
       {Shown({noNames, mid}, NameMatch::CommonNameOnly), Shown({elsewhere, mid}, NameMatch::NotCovered),
        Shown({many, mid}, NameMatch::NotCovered)},
       Status::Fail, {},
       "2 of 3 address(es) presented a certificate for other.test, and that does not cover svc.test" + std::string(kNameTail),
       {"192.0.2.1 on port 443 presented 2 certificate(s), and its certificate names svc.test only in its common name",
        "192.0.2.2 on port 443 presented a DIFFERENT certificate from the first address" + notCover,
        "192.0.2.3 on port 443 presented a DIFFERENT certificate from the first address" + notCover}},
      {"same leaf in another chain",
       {Shown({leaf, mid}), Shown({leaf, otherMid}), Shown({leaf, mid})},
       Status::Warn, {}, "3 of 3 address(es) completed a handshake, and they did not all present the same chain",
       {"192.0.2.1 on port 443 presented 2 certificate(s)",
        "192.0.2.2 on port 443 presented the same certificate as the first address, in a DIFFERENT chain",
        "192.0.2.3 on port 443 presented the same chain as the first address"}},
      {"no certificate next to a carrier counts as another chain",
       {Shown({}), Shown({leaf, mid})},
       Status::Warn, {}, "2 of 2 address(es) completed a handshake, and they did not all present the same chain",
       {"192.0.2.1 on port 443 completed a handshake and presented no certificate",
        "192.0.2.2 on port 443 presented 2 certificate(s)"}},
      {"nobody presents a certificate",
       {Shown({}), base::Fail(ErrRejected)},
       Status::Fail, {},
       "1 of 2 address(es) completed a handshake and presented no certificate, so nothing on this machine has anything to judge - this is a fact about the server rather than about this machine",
       {"192.0.2.1 on port 443 completed a handshake and presented no certificate",
        "192.0.2.2 on port 443: the server did not complete a TLS handshake"}},
  };
  for (const Case& c : cases) {
    // Check is shared, so without the case name a failure would not show which row of the table it
    // came from.
    SCOPED_TRACE(c.name);
    Check(c, Graded(c));
  }
}

// Covers runs in which no handshake completes. The status depends on whose doing that was: servers
// that reject or stay silent give Fail, while a limit or fault on this side gives Unknown, even
// when another address was plainly rejected.
TEST(HandshakeGrade, NothingCompleted) {
  const std::string refusedRow = "192.0.2.2 on port 443: this address is not in the set of places this run may connect to";
  const std::string ended = "this program's own TLS library ended the handshake itself (unsupported protocol)";
  const std::string unopened =
      "layer L3 connected to this address, and the second connection made for the handshake did not open (the connection was refused)";
  // Errors are wrapped in two cases, and the rows must still show the plain text without the "x:"
  // or "y:" prefix. In the case with three addresses, two were ended by the local library and one
  // never opened: the detail speaks of the 2 of 3 and quotes the words of the first of them,
  // "unsupported protocol", not "second words". The last case has neither a completed handshake
  // nor an error, and is still a failure with a row of its own.
  const Case cases[] = {
      {"rejected and timed out",
       {base::Fail(ErrRejected), base::Fail(base::Wrapf(ErrTimeout, "x: {}", ErrTimeout))},
       Status::Fail, {}, "none of the 2 address(es) completed a TLS handshake",
       {"192.0.2.1 on port 443: the server did not complete a TLS handshake",
        "192.0.2.2 on port 443: nothing answered before the deadline"}},
      {"refused by rule only",
       {base::Fail(ErrRejected), base::Fail(ErrRefusedByRule)},
       Status::Unknown, Reason::ProbeError,
       "no address completed a TLS handshake, and this layer did not finish trying: 1 of 2 were never spoken to, because this run's own rule about where it may connect refused them - so this is a limit of this run rather than a finding about those servers",
       {"192.0.2.1 on port 443: the server did not complete a TLS handshake", refusedRow}},
      {"ended here, with its words, ahead of one not opened",
       {base::Fail(NotOpenedError("the connection was refused")), base::Fail(EndedHereError("unsupported protocol")),
        base::Fail(EndedHereError("second words"))},
       Status::Unknown, Reason::Undetermined,
       "this program's own TLS library ended the handshake with 2 of 3 address(es) itself (unsupported protocol), so whether another client would complete it cannot be told here",
       {"192.0.2.1 on port 443: " + unopened,
        "192.0.2.2 on port 443: " + ended + ", so whether another client would complete it cannot be told here",
        "192.0.2.3 on port 443: this program's own TLS library ended the handshake itself (second words), so whether another client would complete it cannot be told here"}},
      {"second connection did not open",
       {base::Fail(base::Wrapf(NotOpenedError("the connection was refused"), "y: {}", "z")), base::Fail(ErrRejected)},
       Status::Unknown, Reason::TransportError,
       "no TLS handshake could start with 1 of 2 address(es): layer L3 connected to them, and the second connection made for the handshake did not open (the connection was refused) - so what the server presents was not established, and running the diagnosis again may get further",
       {"192.0.2.1 on port 443: " + unopened, "192.0.2.2 on port 443: the server did not complete a TLS handshake"}},
      {"not completed without an error",
       {Presented{}},
       Status::Fail, {}, "none of the 1 address(es) completed a TLS handshake",
       {"192.0.2.1 on port 443: the handshake did not complete and no reason was given, which is a defect on our side"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Check(c, Graded(c));
  }
}

// Separates a server that asks for a client certificate and goes on from one that insists. Asking
// alone passes with a note in the row; insisting fails the layer, whether it shows after the
// handshake or as an error during it.
TEST(HandshakeGrade, ClientCertificates) {
  Presented asked = *Shown({leaf, mid});
  asked.ClientCertificateRequested = true;
  // Copied after the request flag is set, so this answer carries both flags.
  Presented required = asked;
  required.ClientCertificateRequired = true;
  const std::string refused = "the server requires a client certificate, and a program without one is refused";
  // In the second case the first address has only an error, so the chain that is handed over must
  // come from the second address, although the layer fails because of the first.
  const Case cases[] = {
      {"refused after a TLS 1.3 handshake",
       {required},
       Status::Fail, {}, refused,
       {"192.0.2.1 on port 443 presented 2 certificate(s), and then ended the connection because no client "
        "certificate was sent"}},
      {"refused during a TLS 1.2 handshake, beside a server that only asks",
       {base::Fail(ErrCertificateRequired), asked},
       Status::Fail, {}, refused,
       {"192.0.2.1 on port 443: " + refused,
        "192.0.2.2 on port 443 presented 2 certificate(s), and asked for a client certificate and went on without "
        "one"}},
      {"a request the server does not enforce passes",
       {asked},
       Status::Pass, {}, "1 of 1 address(es) completed a handshake and presented the same chain of 2 certificate(s)",
       {"192.0.2.1 on port 443 presented 2 certificate(s), and asked for a client certificate and went on without "
        "one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Graded(c);
    Check(c, r);
    // A failure over client certificates must not drop the chain, because the certificates were
    // still received.
    EXPECT_EQ(r.Presented, (std::vector<Block>{leaf.Raw, mid.Raw})) << "the chain is still judged";
  }
}

// Looks inside one mixed result: the chain and leaf handed over come from the first address, and
// each of the four addresses keeps a structured row of its own.
TEST(HandshakeGrade, RowsAndHandOver) {
  // The same leaf over another intermediate, so the leaf matches the first address while the chain
  // does not.
  Presented requested = *Shown({leaf, otherMid});
  requested.ClientCertificateRequested = true;
  requested.Version = "TLS 1.2";
  Case c;
  c.answers = {Shown({leaf, mid}), base::Fail(ErrRejected), requested, Shown({Cert("x", {"svc.test"})})};
  const Result r = Graded(c);
  EXPECT_EQ(r.Status, Status::Warn);
  EXPECT_TRUE(r.ChainWhole);
  // The third address differs in its intermediate and the fourth in its leaf. The second was
  // rejected and presented nothing, so it is not counted.
  EXPECT_EQ(r.OtherChains, 2);
  EXPECT_EQ(r.Presented, (std::vector<Block>{leaf.Raw, mid.Raw}));
  ASSERT_TRUE(r.Leaf);
  EXPECT_EQ(r.Leaf->FingerprintSHA256, leaf.FingerprintSHA256);
  EXPECT_EQ(r.Leaf->Subject, "CN=leaf");
  EXPECT_EQ(r.Leaf->DNSNames, (std::vector<std::string>{"svc.test"}));

  // Stops the test here if a row is missing, since the indexed reads below need all four.
  ASSERT_EQ(report::Listed(r.Findings).size(), 4u);
  const report::TLSHandshake& carrier = *r.Findings->at(0).TLSHandshake;
  EXPECT_TRUE(carrier.Completed);
  EXPECT_EQ(carrier.Version, "TLS 1.3");
  EXPECT_EQ(carrier.CipherSuite, 0x1302);
  EXPECT_EQ(carrier.CipherSuiteName, "TLS_AES_256_GCM_SHA384");
  EXPECT_EQ(carrier.ALPN, "h2");
  EXPECT_EQ(carrier.ServerName, "svc.test");
  EXPECT_EQ(carrier.LeafFingerprintSHA256, leaf.FingerprintSHA256);
  // This row is the one the later rows are compared with, so it makes no claim to match.
  EXPECT_FALSE(carrier.MatchesFirstAddress);
  EXPECT_EQ(carrier.NameCovered, true);
  EXPECT_TRUE(carrier.ChainComplete);
  ASSERT_TRUE(carrier.Chain);
  EXPECT_EQ(carrier.Chain->size(), 2u);

  const report::TLSHandshake& rejected = *r.Findings->at(1).TLSHandshake;
  EXPECT_FALSE(rejected.Completed);
  EXPECT_EQ(rejected.NotCompleted, "the server did not complete a TLS handshake");
  // No certificate arrived, so the row must not claim that the name was covered.
  EXPECT_FALSE(rejected.NameCovered);

  const report::TLSHandshake& sameLeaf = *r.Findings->at(2).TLSHandshake;
  // The match is about the leaf alone: it holds here although the same address was counted among
  // the other chains above.
  EXPECT_EQ(sameLeaf.MatchesFirstAddress, true);
  EXPECT_TRUE(sameLeaf.ClientCertificateRequested);
  EXPECT_EQ(sameLeaf.Version, "TLS 1.2");
  // The list of certificates is in the first row, where two are expected; this row leaves it out
  // even though its server sent two as well.
  EXPECT_FALSE(sameLeaf.Chain);
  EXPECT_FALSE(sameLeaf.ChainComplete);
  EXPECT_EQ(r.Findings->at(3).TLSHandshake->MatchesFirstAddress, false);
}

// Each case must be settled before the fan-out starts, so the counter has to stay at zero and
// neither findings nor a chain may be present.
TEST(HandshakeAsk, EntryAnswersWithoutTouchingTheNetwork) {
  std::atomic<int> calls{0};
  std::vector<std::string> addresses;
  const Input base = InputFor({Shown({leaf, mid})}, addresses);
  struct EntryCase {
    std::function<void(Input&)> change;
    Reason reason;
    std::string detail;
  };
  // The first three cases break two things at once to fix the order of the checks: a missing Shake
  // is reported before a missing clock, the clock before the addresses, and a missing operation
  // before the plaintext target. The last two tell an absent address list from an empty one, which
  // share a reason but not a detail.
  const EntryCase cases[] = {
      {[](Input& in) { in.Shake = {}; in.Now = {}; }, Reason::ProbeError,
       "no way to complete a handshake was supplied, so nothing about TLS was established"},
      {[](Input& in) { in.Now = {}; in.Addresses = {}; }, Reason::ProbeError,
       "no clock was supplied, so the time each handshake took could not be established"},
      {[](Input& in) { in.Addresses = {}; in.Plaintext = true; }, Reason::ProbeError,
       "no way to learn the addresses was supplied, so this layer could not know what to connect to"},
      {[](Input& in) { in.Plaintext = true; }, Reason::NothingToCheck,
       "the target was given as an http:// address, which does not use TLS, so no handshake was attempted - give the https:// address to diagnose TLS"},
      {[](Input& in) { in.Addresses = [] { return report::OptionalList<std::string>(); }; }, Reason::NothingToCheck,
       "nothing was established about which addresses accepted a connection, so there was nothing to hand shake with"},
      {[](Input& in) { in.Addresses = [] { return report::OptionalList<std::string>(std::vector<std::string>{}); }; },
       Reason::NothingToCheck, "no address accepted a connection, so there was nothing to hand shake with"},
  };
  for (const EntryCase& c : cases) {
    Input in = base;
    if (in.Shake) {
      in.Shake = [&calls](const base::Context&, const std::string&, int, const std::string&) {
        ++calls;
        return Shown({});
      };
    }
    // Applied after the counting fake is in place, so the case that removes Shake really runs
    // without one.
    c.change(in);
    const Result r = Ask(base::Context::Background(), in);
    EXPECT_EQ(r.Status, Status::Unknown);
    EXPECT_EQ(r.Reason, c.reason);
    EXPECT_EQ(r.Detail, c.detail);
    EXPECT_FALSE(r.Findings);
    EXPECT_FALSE(r.Presented);
  }
  EXPECT_EQ(calls, 0);
}

// Checks what context reaches Shake: first with a limit per address and no deadline on the layer,
// then with the layer's time already spent.
TEST(HandshakeAsk, AttemptsUnderTheLimitAndBudget) {
  std::vector<std::string> addresses;
  Input in = InputFor({Shown({leaf, mid}), Shown({leaf, mid})}, addresses);
  // Atomic because the two attempts run on threads of their own. Whichever stores last is the one
  // checked, which is enough as both get the same limit.
  std::atomic<long long> seenMs{0};
  std::atomic<int> calls{0};
  in.Shake = [&](const base::Context& ctx, const std::string&, int, const std::string&) {
    ++calls;
    auto left = ctx.Remaining();
    // Rounds up, so 2999.2 ms is seen as 3000 and still meets the upper bound. A context without a
    // deadline gives -1, which fails the lower bound instead of passing unnoticed.
    seenMs = left ? std::chrono::ceil<std::chrono::milliseconds>(*left).count() : -1;
    return Shown({leaf, mid});
  };
  in.PerAddress = 3s;
  EXPECT_EQ(Ask(base::Context::Background(), in).Status, Status::Pass);
  EXPECT_LE(seenMs, 3000);
  EXPECT_GT(seenMs, 2500);

  base::CancelScope passed = base::WithTimeout(base::Context::Background(), 0s);
  // Reset because the run above already counted its two calls.
  calls = 0;
  const Result r = Ask(passed.ctx(), in);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(r.Status, Status::Unknown);
  // The limit comes out as zero, so each attempt returns its own error without calling Shake, and
  // the layer reports spent budget rather than a fault of the servers.
  EXPECT_EQ(r.Reason, Reason::SkippedBudget);
  EXPECT_EQ(r.Detail,
            "no address completed a TLS handshake, and this layer did not finish trying: 2 of 2 were never spoken to, because this layer ran out of its own time budget first - so this is a limit of this run rather than a finding about those servers");
  // Addresses that were not tried still get a row each.
  ASSERT_EQ(report::Listed(r.Findings).size(), 2u);
  EXPECT_EQ(r.Findings->at(1).Summary, "192.0.2.2 on port 443: there was no budget left to try this address");
}

TEST(HandshakeAsk, AttemptThatFallsOverLeavesNoRows) {
  std::vector<std::string> addresses;
  Input in = InputFor({Shown({leaf, mid})}, addresses);
  // Replaces the address list alone. The fake still holds one answer, so attempt 0 succeeds and
  // attempt 1 asks for index 1 of a list of one, which throws.
  in.Addresses = [] { return report::OptionalList<std::string>(std::vector<std::string>{"192.0.2.1", "192.0.2.7"}); };
  const Result r = Ask(base::Context::Background(), in);  // the fake knows no 192.0.2.7
  EXPECT_EQ(r.Status, Status::Unknown);
  EXPECT_EQ(r.Reason, Reason::ProbeError);
  // Only the beginning is compared, because the rest is the exception's own text and differs
  // between standard libraries.
  EXPECT_TRUE(r.Detail.starts_with("this layer could not finish: attempt 1 fell over inside this program: ")) << r.Detail;
  // The good answer of attempt 0 is dropped too: once an attempt throws, Ask returns before
  // grading.
  EXPECT_FALSE(r.Findings);
  EXPECT_FALSE(r.Presented);
}

}  // namespace
}  // namespace vantrel::core::handshake
