/*
 * Feeds hand-built layer rows to Assess and compares all four parts of the verdict: status,
 * sentence, layer and exit code. A case starts from six passing rows and changes some with Set,
 * which replaces a row, and Add, which appends a finding to it. Sentences are compared whole, so
 * the tables pin capital letters, full stops and counts as well as the choice of cause. The three
 * tests cover reports without failures, the precedence among failing layers, and the causes drawn
 * from trust stores.
 */
#include "internal/core/report/verdict.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/core/report/fixture_test.hpp"

namespace vantrel::core::report {
namespace {

using exitcode::Code;
using fixture::Row;
using fixture::With;
using layer::ID;
using status::Reason;
using status::Status;

// Six rows that passed, for a case to change.
std::vector<LayerResult> Passing() {
  // Built in the order of layer::All(), which lets At find a row by its layer's position.
  std::vector<LayerResult> rows;
  for (const ID& id : layer::All()) rows.push_back(Row(id, Status::Pass));
  return rows;
}

// Indexes without a check, so the rows must still be complete and in declared order.
LayerResult& At(std::vector<LayerResult>& rows, const ID& id) { return rows[id.Position()]; }

void Set(std::vector<LayerResult>& rows, const ID& id, Status status, std::string detail, Reason reason = {}) {
  // Replaces the whole row, findings included, so for one layer Set has to come before Add. The
  // other way round the added findings would be lost.
  At(rows, id) = Row(id, std::move(status), std::move(detail), std::move(reason));
}

void Add(std::vector<LayerResult>& rows, const ID& id, Finding f) {
  auto& findings = At(rows, id).Findings;
  // A fresh row may have no list at all, so one is created before the first finding goes in.
  if (!findings) findings.emplace();
  findings->push_back(std::move(f));
}

// The expected verdict is written in the order status, sentence, layer, exit code. Empty braces
// for the layer mean that the sentence names no single cause.
struct VerdictCase {
  std::string name;
  std::vector<LayerResult> rows;
  Verdict want;
};

void ExpectVerdicts(const std::vector<VerdictCase>& cases) {
  // EXPECT rather than ASSERT lets the remaining fields and cases run after a mismatch, and the
  // name tells which case it was.
  for (const VerdictCase& c : cases) {
    const Verdict got = Assess(c.rows);
    EXPECT_EQ(got.Status, c.want.Status) << c.name;
    EXPECT_EQ(got.Sentence, c.want.Sentence) << c.name;
    EXPECT_EQ(got.Layer, c.want.Layer) << c.name;
    EXPECT_EQ(got.ExitCode, c.want.ExitCode) << c.name;
  }
}

std::vector<LayerResult> ChangedRows(const std::function<void(std::vector<LayerResult>&)>& change) {
  std::vector<LayerResult> rows = Passing();
  change(rows);
  return rows;
}

TEST(VerdictTest, WithoutFailures) {
  // These rows have no Fail, so the sentence takes one of four openings: nothing assessed, passed
  // with an obstacle, complete success, or passed with counts. A warning by itself still gives
  // exit code OK, but takes away the claim that everything that mattered passed.
  ExpectVerdicts({
      {"no rows", {}, {Status::Unknown, "Nothing could be assessed yet.", {}, Code::Inconclusive}},
      {"all unknown", ChangedRows([](auto& rows) {
         // Each row has a detail and a reason, yet none of it is quoted: when all rows are unknown
         // the verdict stops before looking for an obstacle.
         for (const ID& id : layer::All()) Set(rows, id, Status::Unknown, "not implemented", Reason::ProbeError);
       }),
       {Status::Unknown, "Nothing could be assessed yet.", {}, Code::Inconclusive}},
      {"all passed", Passing(), {Status::Pass, "Everything that mattered was assessed and passed.", {}, Code::OK}},
      {"one warning", ChangedRows([](auto& rows) { Set(rows, ID::L0, Status::Warn, "a proxy variable is malformed"); }),
       {Status::Warn, "Everything assessed passed. Warnings in 1 of 6 diagnostic layers.", {}, Code::OK}},
      {"one unknown", ChangedRows([](auto& rows) { Set(rows, ID::L5, Status::Unknown, "probes ran out of time", Reason::Timeout); }),
       {Status::Unknown, "Everything assessed passed. 1 of 6 diagnostic layers could not be assessed.", {},
        Code::Inconclusive}},
      {"warning and unknown", ChangedRows([](auto& rows) {
         // Status and exit code part ways here. Warn ranks as worse than Unknown and becomes the
         // status, while the unknown row alone makes the code Inconclusive. The counts come with
         // warnings first, whatever order the rows were set in. A timeout at L5 is not one of the
         // obstacles that get named.
         Set(rows, ID::L5, Status::Unknown, "probes ran out of time", Reason::Timeout);
         Set(rows, ID::L0, Status::Warn, "a proxy variable is malformed");
       }),
       {Status::Warn,
        "Everything assessed passed. Warnings in 1 of 6 diagnostic layers. 1 of 6 diagnostic layers could not be "
        "assessed.",
        {}, Code::Inconclusive}},
      {"credentials required", ChangedRows([](auto& rows) {
         // The detail follows "but", so its lower-case first letter stays, and the full stop it
         // lacks is added before the count.
         Set(rows, ID::L2, Status::Unknown, "the proxy at proxy.example:3128 wants credentials",
             Reason::CredentialsRequired);
       }),
       {Status::Unknown,
        "Everything assessed passed, but the proxy at proxy.example:3128 wants credentials. 1 of 6 diagnostic layers "
        "could not be assessed.",
        ID::L2, Code::Inconclusive}},
      {"credentials before an undetermined handshake", ChangedRows([](auto& rows) {
         // Both rows could be named. L2 wins by the order of the checks, although L4 was set
         // first, and the count still covers both: 2 of 6.
         Set(rows, ID::L4, Status::Unknown, "the handshake settled nothing.", Reason::Undetermined);
         Set(rows, ID::L2, Status::Unknown, "the proxy wants credentials", Reason::CredentialsRequired);
       }),
       {Status::Unknown,
        "Everything assessed passed, but the proxy wants credentials. 2 of 6 diagnostic layers could not be assessed.",
        ID::L2, Code::Inconclusive}},
      {"undetermined handshake", ChangedRows([](auto& rows) {
         // This detail brings its own full stop, and the sentence must not show two.
         Set(rows, ID::L4, Status::Unknown, "the handshake settled nothing.", Reason::Undetermined);
       }),
       {Status::Unknown,
        "Everything assessed passed, but the handshake settled nothing. 1 of 6 diagnostic layers could not be "
        "assessed.",
        ID::L4, Code::Inconclusive}},
      {"handshake lost on the wire", ChangedRows([](auto& rows) {
         // A transport error is the second reason at L4 that gets named; the expected wording
         // follows the same pattern as for an undetermined handshake.
         Set(rows, ID::L4, Status::Unknown, "every handshake was reset", Reason::TransportError);
       }),
       {Status::Unknown,
        "Everything assessed passed, but every handshake was reset. 1 of 6 diagnostic layers could not be assessed.",
        ID::L4, Code::Inconclusive}},
      {"platform store without verdict", ChangedRows([](auto& rows) {
         // The row is Warn, so no unknown row explains anything and the search goes on to the
         // trust-store findings. The sentence then quotes the finding's summary and not the row's
         // detail.
         Set(rows, ID::L5, Status::Warn, "one store could not be read");
         Add(rows, ID::L5, With(fixture::PlatformStore(), [](Finding& f) {
               f.Summary = "the system store gave no verdict";
               // Removing the answer is what makes the store count as having no verdict; false
               // would mean that it refused the chain.
               f.TrustStore->TrustsPresentedChain.reset();
               f.TrustStore->NotAssessed = "it could not be opened";
             }));
       }),
       {Status::Warn,
        "Everything assessed passed, but the system store gave no verdict. Warnings in 1 of 6 diagnostic layers.",
        ID::L5, Code::OK}},
      {"status outside the vocabulary counts as unknown", ChangedRows([](auto& rows) {
         Set(rows, ID::L3, Status("OK"), "fine");
       }),
       {Status::Unknown, "Everything that mattered was assessed and passed.", {}, Code::OK}},
  });
}

// Lower-case and without a full stop, so the expected sentences show both being supplied.
const std::string kRefused = "every address refused the connection";

// A proxy the question did not reach, and why.
Finding NotAsked(std::string endpoint, std::string why) {
  Finding f = fixture::Challenge();
  // Replaces the whole body of the fixture's challenge. Only the endpoint and the detail are set,
  // so Asked keeps its default, and the detail's opening words decide whether the proxy counts as
  // unreachable.
  f.ProxyChallenge = ProxyChallenge{.Endpoint = std::move(endpoint), .Detail = std::move(why)};
  return f;
}

TEST(VerdictTest, FailureCauses) {
  ExpectVerdicts({
      {"connect fails alone", ChangedRows([](auto& rows) { Set(rows, ID::L3, Status::Fail, kRefused); }),
       {Status::Fail, "Every address refused the connection.", ID::L3, Code::Diagnosis}},
      {"resolution comes before connection", ChangedRows([](auto& rows) {
         // L3 is set first and still loses to L1, so precedence decides and not the order of
         // changes. With two failures the count is added, while the case above with one failure
         // has none.
         Set(rows, ID::L3, Status::Fail, kRefused);
         Set(rows, ID::L1, Status::Fail, "example.com does not exist");
       }),
       {Status::Fail, "Example.com does not exist. Failures in 2 of 6 diagnostic layers.", ID::L1, Code::Diagnosis}},
      {"measured on the direct route", ChangedRows([](auto& rows) {
         // The L2 row itself passed; it is the answered challenge among its findings that adds the
         // clause about the direct route.
         Set(rows, ID::L3, Status::Fail, kRefused);
         Add(rows, ID::L2, fixture::Challenge());
       }),
       {Status::Fail,
        "Every address refused the connection, but that was measured on the direct route, and a proxy applies to "
        "this URL - a program set to use it goes through the proxy instead.",
        ID::L3, Code::Diagnosis}},
      {"direct route after a detail with its own full stop", ChangedRows([](auto& rows) {
         // The detail's own full stop has to go before the comma, or the text would read
         // "connection., but". The warning count then follows the finished clause.
         Set(rows, ID::L3, Status::Fail, kRefused + ".");
         Set(rows, ID::L0, Status::Warn, "a proxy variable is malformed");
         Add(rows, ID::L2, fixture::Challenge());
       }),
       {Status::Fail,
        "Every address refused the connection, but that was measured on the direct route, and a proxy applies to "
        "this URL - a program set to use it goes through the proxy instead. Warnings in 1 of 6 diagnostic layers.",
        ID::L3, Code::Diagnosis}},
      {"the proxy could not be reached either", ChangedRows([](auto& rows) {
         // L2 fails too, which is required before a proxy is called unreachable. The SOCKS proxy
         // comes first but its detail does not open with the expected words, so the second
         // endpoint is the one named.
         Set(rows, ID::L3, Status::Fail, kRefused);
         Set(rows, ID::L2, Status::Fail, "the proxy this URL goes through could not be connected to");
         Add(rows, ID::L2, NotAsked("skipped.example:1080", "a SOCKS proxy"));
         Add(rows, ID::L2, NotAsked("proxy.example:3128", "this proxy could not be reached: the dial failed"));
       }),
       {Status::Fail,
        "Every address refused the connection, and the proxy it would go through, proxy.example:3128, could not be "
        "reached either. Failures in 2 of 6 diagnostic layers.",
        ID::L3, Code::Diagnosis}},
      {"a proxy that was not asked is no way through", ChangedRows([](auto& rows) {
         // The proxy neither answered nor was found unreachable, so nothing is said about it and
         // the plain sentence remains.
         Set(rows, ID::L3, Status::Fail, kRefused);
         Add(rows, ID::L2, NotAsked("proxy.example:3128", "this proxy was not asked: the time for this layer ran out first"));
       }),
       {Status::Fail, "Every address refused the connection.", ID::L3, Code::Diagnosis}},
      {"one proxy answered: a program goes through it", ChangedRows([](auto& rows) {
         // L2 failed and one proxy is dead, but another answered. The answer takes precedence, so
         // dead.example is not mentioned.
         Set(rows, ID::L3, Status::Fail, kRefused);
         Set(rows, ID::L2, Status::Fail, "the proxy this URL goes through could not be connected to");
         Add(rows, ID::L2, NotAsked("dead.example:3128", "this proxy could not be reached: the dial failed"));
         Add(rows, ID::L2, fixture::Challenge());
       }),
       {Status::Fail,
        "Every address refused the connection, but that was measured on the direct route, and a proxy applies to "
        "this URL - a program set to use it goes through the proxy instead. Failures in 2 of 6 diagnostic layers.",
        ID::L3, Code::Diagnosis}},
      {"the first step that applies decides, even with nothing to say", ChangedRows([](auto& rows) {
         // L1 decides because it failed, even though its detail is empty. L3's usable detail is
         // not taken instead, and the sentence falls back to the count with no layer named.
         Set(rows, ID::L1, Status::Fail, "");
         Set(rows, ID::L3, Status::Fail, kRefused);
       }),
       {Status::Fail, "Failures in 2 of 6 diagnostic layers.", {}, Code::Diagnosis}},
      {"any other layer in walking order", ChangedRows([](auto& rows) {
         // Neither L0 nor L2 has a step of its own in the precedence, so the final walk over the
         // declared layers finds them. L0 comes first there although it is set last here.
         Set(rows, ID::L2, Status::Fail, "the PAC script sends it nowhere");
         Set(rows, ID::L0, Status::Fail, "the clock is wrong");
       }),
       {Status::Fail, "The clock is wrong. Failures in 2 of 6 diagnostic layers.", ID::L0, Code::Diagnosis}},
  });
}

// A trust matrix row that failed, with the authority and stores given.
std::vector<LayerResult> TrustFailed(const std::vector<Finding>& findings, std::string detail = "no store trusts the chain") {
  return ChangedRows([&](auto& rows) {
    // The row is set before the findings are added, since setting it afterwards would discard
    // them.
    Set(rows, ID::L5, Status::Fail, std::move(detail));
    for (const Finding& f : findings) Add(rows, ID::L5, f);
  });
}

// The answer has three states: true trusts the chain, false refuses it, and an empty optional
// means the store gave no verdict. The failure matters to the verdict mainly together with false.
Finding Store(std::string runtime, std::string instance, std::optional<bool> trusts, TrustFailure failure = {}) {
  return With(fixture::RefusingStore(std::move(runtime), std::move(instance)), [&](Finding& f) {
    f.TrustStore->TrustsPresentedChain = trusts;
    f.TrustStore->TrustFailure = std::move(failure);
  });
}

TEST(VerdictTest, TrustMatrixCauses) {
  const Finding inspected = With(fixture::Authority(), [](Finding& f) {
    f.Summary = "Acme Inspect re-signed the leaf";
    // The inspection body is what moves this authority ahead of a failed handshake.
    f.SigningAuthority->Inspection = Inspection{.Product = "Acme Inspect", .MatchedAttribute = "O"};
  });
  std::vector<LayerResult> inspection = TrustFailed({inspected});
  // With L4 failing as well, the expected sentence about L5 proves the precedence; without the
  // inspection the L4 detail would be named.
  Set(inspection, ID::L4, Status::Fail, "the leaf does not cover example.com");

  const Finding some = With(fixture::Authority(), [](Finding& f) { f.Summary = "Acme Root CA is held by some stores"; });
  const TrustFailure unknown = TrustFailure::UnknownAuthority;

  // Three stores refuse for an unknown authority and java gives no verdict, so it is skipped and
  // does not weaken the claim.
  std::vector<LayerResult> withheld = TrustFailed({
      Store("curl", "/usr/bin/curl", false, unknown),
      Store("node", "/usr/bin/node", false, unknown),
      Store("python", "/usr/bin/python3", false, unknown),
      Store("java", "/usr/lib/jvm/17", std::nullopt),
      With(fixture::Authority(AnchorHolding::NoStores), [](Finding& f) {
        f.Summary = "No store holds Acme Root CA";
        f.SigningAuthority->TrustingStores->clear();
        // The "3 store(s)" in the expected sentence is the size of this list, not a count of the
        // store findings above, of which there are four.
        f.SigningAuthority->RefusingStores = std::vector<std::string>{"curl", "node", "python"};
      }),
  });
  // A warning and not a failure: a failing L4 would be named by its own step before the trust
  // stores are considered. Its detail still opens the sentence, so it must not be empty.
  Set(withheld, ID::L4, Status::Warn, "the server sent only its leaf");
  // The second half of the condition: the handshake itself has to show an incomplete chain.
  Add(withheld, ID::L4, With(fixture::Handshake(), [](Finding& f) { f.TLSHandshake->ChainComplete = false; }));
  // A store that trusts the chain settles that the issuer was not withheld,
  // whatever failure it names.
  std::vector<LayerResult> trustedAnyway = withheld;
  // Trust is enough to end the claim about the server, so the verdict falls to the summary of the
  // authority that no store holds.
  Add(trustedAnyway, ID::L5, Store("git", "/usr/bin/git", true, unknown));

  // In the runtimes case node's only store lacks the authority, so its bare name is listed. Python
  // has two stores and one lacks it, which gives "python (1 of 2)". Java refused for an expired
  // certificate and the system store trusts the chain, so neither appears. When java is the only
  // store, the list is empty and "Without it" is left out altogether.
  ExpectVerdicts({
      {"an inspection product comes before the handshake", inspection,
       {Status::Fail, "Acme Inspect re-signed the leaf. Failures in 2 of 6 diagnostic layers.", ID::L5,
        Code::Diagnosis}},
      {"runtimes without the authority",
       TrustFailed({some, Store("system-store", "linux", true), Store("node", "/usr/bin/node", false, unknown),
                    Store("python", "/usr/bin/python3", false, unknown), Store("python", "/opt/py/bin/python3", true),
                    Store("java", "/usr/lib/jvm/17", false, TrustFailure::Expired)}),
       {Status::Fail, "Acme Root CA is held by some stores. Without it: node, python (1 of 2).", ID::L5,
        Code::Diagnosis}},
      {"held by some, nobody missing it", TrustFailed({some, Store("java", "/usr/lib/jvm/17", false, TrustFailure::Expired)}),
       {Status::Fail, "Acme Root CA is held by some stores.", ID::L5, Code::Diagnosis}},
      {"issuer withheld", withheld,
       {Status::Fail,
        "The server sent only its leaf, and none of the 3 store(s) assessed here built one - this is a fact about the "
        "server rather than about this machine. Warnings in 1 of 6 diagnostic layers.",
        ID::L5, Code::Diagnosis}},
      {"a trusting store rules out a withheld issuer", trustedAnyway,
       {Status::Fail, "No store holds Acme Root CA. Warnings in 1 of 6 diagnostic layers.", ID::L5, Code::Diagnosis}},
      {"held by no store",
       TrustFailed({Store("curl", "/usr/bin/curl", false, TrustFailure::Expired),
                    With(fixture::Authority(AnchorHolding::NoStores), [](Finding& f) {
                      // The L4 row has no handshake finding here, so a withheld issuer is ruled
                      // out. The summary then wins over the row's detail, and the meaning of
                      // curl's expired certificate is not added, because that happens only to the
                      // detail.
                      f.Summary = "No store holds Acme Root CA";
                      f.SigningAuthority->TrustingStores->clear();
                    })}),
       {Status::Fail, "No store holds Acme Root CA.", ID::L5, Code::Diagnosis}},
      {"every store refused for the same failure",
       TrustFailed({Store("curl", "/usr/bin/curl", false, TrustFailure::Expired),
                    Store("node", "/usr/bin/node", false, TrustFailure::Expired)},
                   "two stores refused the chain"),
       {Status::Fail, "Two stores refused the chain - a certificate in the path is past its validity.", ID::L5,
        Code::Diagnosis}},
      {"stores refused for different failures",
       TrustFailed({Store("curl", "/usr/bin/curl", false, TrustFailure::Expired),
                    Store("node", "/usr/bin/node", false, TrustFailure::NotYetValid)},
                   "two stores refused the chain"),
       {Status::Fail, "Two stores refused the chain.", ID::L5, Code::Diagnosis}},
      {"trust matrix with nothing to say", TrustFailed({}, ""),
       {Status::Fail, "Failures in 1 of 6 diagnostic layers.", {}, Code::Diagnosis}},
  });
}

}  // namespace
}  // namespace vantrel::core::report
