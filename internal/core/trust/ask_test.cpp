/*
 * Drives the trust layer through its one entry, Ask, with fake probes in place of real stores, and
 * checks status, reason, detail and the exact wording of the findings. Valid builds an input that
 * passes the checks on missing inputs, and each test then changes only what it is about. Store and
 * Deferring build the rows a probe hands back, and Gives wraps them as a probe. Row positions are
 * part of what is tested: the signing-authority finding, when there is one, comes first and the
 * stores follow in family order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "internal/core/trust/trust.hpp"

namespace vantrel::core::trust {
namespace {

using report::StoreForm;
using report::StoreRef;
using report::TrustFailure;
using report::TrustStore;
using status::Reason;
using status::Status;

// Builds a store row with a path of its own, so two rows share a store only when a test makes
// them. The three values of trusts give the three kinds of row: true trusts, false refuses for the
// given failure, and absent could not be assessed.
TrustStore Store(std::string runtime, std::string instance, std::optional<bool> trusts,
                 TrustFailure failure = {}) {
  TrustStore s;
  s.Runtime = std::move(runtime);
  s.Instance = std::move(instance);
  s.StoreForm = StoreForm::File;
  s.StorePath = "/store/" + s.Instance;
  // A file that ends in a line break can be appended to, so a row is open to a command unless the
  // test changes this.
  s.FileEnd = report::FileEnd::Newline;
  s.SelectedBy = std::vector<std::string>{};
  s.TrustsPresentedChain = trusts;
  s.TrustFailure = failure;
  // Only a judged row has anchors to count; the 144 in the expected summaries starts here.
  if (trusts.has_value()) s.TrustAnchorCount = 144;
  if (!trusts) s.NotAssessed = "it could not be read";
  return s;
}

// Builds a row that takes its answer from another store. Its path is cleared and its anchors set
// to zero, so a 144 seen on it after Ask can only have come from the store it defers to. An
// explicit trusts is the runtime's own verdict, which settling has to weigh against the store's.
TrustStore Deferring(std::string runtime, std::string instance, StoreRef to,
                     std::optional<bool> trusts = std::nullopt, TrustFailure failure = {}) {
  TrustStore s = Store(std::move(runtime), std::move(instance), trusts, failure);
  s.StoreForm = StoreForm::System;
  s.StorePath.clear();
  s.TrustAnchorCount = 0;
  s.DefersTo = std::move(to);
  if (!trusts) s.NotAssessed = "it judges by the platform";
  return s;
}

// The rows are captured by value, so the probe can outlive the caller's list and gives the same
// answer however often it runs. It ignores the context and the chain.
Probe Gives(std::vector<TrustStore> rows) {
  return [rows](const base::Context&, const Chain&) -> base::Result<std::vector<TrustStore>> { return rows; };
}

// Supplies every input Ask insists on. The leaf has no fingerprint, so AuthorityOf yields nothing
// and the first finding is a store row; a test that wants the signer sets PresentedLeaf to
// BenchLeaf.
Input Valid(std::map<std::string, Probe> probes, bool selfSignedLeaf = false) {
  Input in;
  // The chain has only to be non-empty for Ask to go on, since the fake probes never read it.
  in.PresentedChain = [] { return std::optional<Chain>(Chain{{0x30, 0x00}}); };
  in.ChainComplete = [] { return true; };
  in.PresentedLeaf = [selfSignedLeaf] {
    report::Certificate leaf;
    leaf.Subject = leaf.Issuer = "CN=leaf.test";
    leaf.SelfSigned = selfSignedLeaf;
    return std::optional<report::Certificate>(leaf);
  };
  in.OtherChains = [] { return 0; };
  in.Machine.OS = "linux";
  in.Probes = std::move(probes);
  in.Now = [] { return base::Instant::FromUnix(1'800'000'000); };
  return in;
}

// Absent findings give an empty list here, so a mismatch shows up as a failed comparison and not
// as a read of an empty optional.
std::vector<std::string> Summaries(const Result& r) {
  std::vector<std::string> out;
  for (const auto& f : r.Findings.value_or(std::vector<report::Finding>{})) out.push_back(f.Summary);
  return out;
}

// The caller must know that findings are present and that the one at i is a store row. Where
// BenchLeaf is used index 0 is the signer, which carries no store, so stores start at 1.
const TrustStore& StoreAt(const Result& r, std::size_t i) { return *r.Findings->at(i).TrustStore; }

// The leaf the signing-authority finding names, issued under the bench's
// intermediate.
std::optional<report::Certificate> BenchLeaf() {
  report::Certificate leaf;
  leaf.Subject = "CN=leaf.test";
  leaf.Issuer = "CN=Bench Intermediate";
  // AuthorityOf gives no finding without a fingerprint; this one has the length of a SHA-256
  // digest in hex.
  leaf.FingerprintSHA256 = std::string(64, 'b');
  return leaf;
}

// Spoils one input at a time and expects the sentence for that input, so the seven checks are
// tested separately and their order is not.
TEST(TrustAsk, MissingInputsNameWhatIsMissing) {
  struct Case {
    std::function<void(Input&)> spoil;
    std::string detail;
  };
  const Case cases[] = {
      {[](Input& in) { in.PresentedChain = nullptr; },
       "no way to learn what the server presented was supplied, so no store could be asked about anything"},
      {[](Input& in) { in.ChainComplete = nullptr; },
       "no way to learn whether the presented chain was complete was supplied, so a store failing could not be told from a server failing"},
      {[](Input& in) { in.PresentedLeaf = nullptr; },
       "no way to learn what the server's leaf was supplied, so who signed it could not be named"},
      {[](Input& in) { in.OtherChains = nullptr; },
       "no way to learn whether other addresses presented other chains was supplied, so one address's chain could not be told from the server's"},
      {[](Input& in) { in.Machine.OS.clear(); },
       "no platform was supplied, so a command this machine could run could not be written"},
      {[](Input& in) { in.Probes.clear(); }, "no probes were supplied, so nothing on this machine was asked"},
      {[](Input& in) { in.Now = nullptr; },
       "no clock was supplied, so how long a probe may run inside the time this layer has left could not be worked out"},
  };
  for (const Case& c : cases) {
    // Unspoiled, this input would end as NothingToCheck because the probe finds no rows, so a
    // ProbeError can only come from the missing input.
    Input in = Valid({{"git", Gives({})}});
    c.spoil(in);
    Result r = Ask(base::Context::Background(), in);
    EXPECT_EQ(r.Status, Status::Unknown);
    EXPECT_EQ(r.Reason, Reason::ProbeError);
    EXPECT_EQ(r.Detail, c.detail);
    // Absent, not merely empty: nothing was asked, so there is no list to show.
    EXPECT_FALSE(r.Findings.has_value());
  }
}

// A plaintext target and a missing chain are settled before the fan-out, so no probe may run.
TEST(TrustAsk, NothingToJudgeAsksNobody) {
  // Atomic because the layer may run its probes on other threads.
  std::atomic<int> asked = 0;
  Probe counting = [&](const base::Context&, const Chain&) -> base::Result<std::vector<TrustStore>> {
    ++asked;
    return std::vector<TrustStore>{};
  };
  Input plain = Valid({{"git", counting}});
  plain.Plaintext = true;
  Result r = Ask(base::Context::Background(), plain);
  EXPECT_EQ(r.Reason, Reason::NothingToCheck);
  EXPECT_EQ(r.Detail, "the target does not use TLS, so there is no certificate for any store to judge");

  // An absent chain and an empty one must give the same answer; Ask folds the first into the
  // second.
  for (auto chain : {std::optional<Chain>(), std::optional<Chain>(Chain{})}) {
    Input in = Valid({{"git", counting}});
    in.PresentedChain = [chain] { return chain; };
    r = Ask(base::Context::Background(), in);
    EXPECT_EQ(r.Status, Status::Unknown);
    EXPECT_EQ(r.Reason, Reason::NothingToCheck);
    EXPECT_EQ(r.Detail, "no certificate from the server reached this program, so there was nothing for any store to judge");
    EXPECT_FALSE(r.Findings.has_value());
  }
  // Checked once at the end, so it covers all three runs above.
  EXPECT_EQ(asked, 0);
}

// Walks the verdict table. One refusal makes the layer fail whatever the other rows say, and an
// unassessed row beside a trusting one lowers a pass to a warning. With no judged row the status
// is Unknown, and the reason tells an empty machine from stores that could not be read.
TEST(TrustAsk, Verdicts) {
  struct Case {
    std::string name;
    std::map<std::string, Probe> probes;
    Status status;
    Reason reason;
    std::string detail;
  };
  // The ruby probe would report a trusting store, but no family has that key, so it is never asked
  // and the count stays at zero. In the refusal case java gives two rows and git one, hence 1 of
  // 3: the detail counts stores, not families.
  const Case cases[] = {
      {"nothing installed", {{"git", Gives({})}, {"java", Gives({})}}, Status::Unknown,
       Reason::NothingToCheck, "no runtime this program knows how to ask was found on this machine"},
      {"only keys no family has", {{"ruby", Gives({Store("ruby", "r", true)})}}, Status::Unknown,
       Reason::NothingToCheck, "no runtime this program knows how to ask was found on this machine"},
      {"one refusal among three",
       {{"java", Gives({Store("java", "a", false, TrustFailure::Expired), Store("java", "b", true)})},
        {"git", Gives({Store("git", "g", true)})}},
       Status::Fail, {}, "1 of 3 store(s) do not trust the presented chain"},
      {"a refusal and an unassessed row",
       {{"git", Gives({Store("git", "g", false, TrustFailure::UnknownAuthority), Store("git", "h", std::nullopt)})}},
       Status::Fail, {}, "1 of 2 store(s) do not trust the presented chain, and 1 could not be assessed"},
      {"none assessed, no time ran out",
       {{"git", Gives({Store("git", "g", std::nullopt), Store("git", "h", std::nullopt)})}}, Status::Unknown,
       Reason::Undetermined, "none of the 2 store(s) found could be assessed"},
      {"all trust", {{"git", Gives({Store("git", "g", true)})}, {"curl", Gives({Store("curl", "c", true)})}},
       Status::Pass, {}, "all 2 store(s) found trust the presented chain"},
      {"some trust, some unassessed",
       {{"git", Gives({Store("git", "g", true), Store("git", "h", std::nullopt)})}}, Status::Warn, {},
       "1 of 2 store(s) trust the presented chain, and 1 could not be assessed"},
  };
  for (const Case& c : cases) {
    Result r = Ask(base::Context::Background(), Valid(c.probes));
    EXPECT_EQ(r.Status, c.status) << c.name;
    EXPECT_EQ(r.Reason, c.reason) << c.name;
    EXPECT_EQ(r.Detail, c.detail) << c.name;
  }
}

// The probe map sorts its keys as git, java, python, system-store, while the expected order starts
// with system-store, so the test would fail if rows followed the map.
TEST(TrustAsk, RowsInFamilyOrderWithTheirSummaries) {
  TrustStore unreadable = Store("java", "/jdk", true);
  // Certificates that could not be read do not undo a trusting verdict; they are only mentioned
  // beside the anchor count.
  unreadable.UnreadableCount = 2;
  TrustStore detailed = Store("git", "/usr/bin/git", false, TrustFailure::Other);
  // The refusal's own detail has to follow the summary after a dash.
  detailed.RefusalDetail = "OpenSSL 3 refuses it";
  Input in = Valid({{"java", Gives({unreadable})},
                    {"git", Gives({detailed})},
                    {"system-store", Gives({Store("system-store", "debian", false, TrustFailure::UnknownAuthority)})},
                    {"python", Gives({Store("python", "/usr/bin/python3", std::nullopt)})}});
  Result r = Ask(base::Context::Background(), in);
  EXPECT_EQ(Summaries(r),
            (std::vector<std::string>{
                "system-store debian does NOT trust the presented chain (144 anchors)",
                "git /usr/bin/git does NOT trust the presented chain (144 anchors) - OpenSSL 3 refuses it",
                "java /jdk trusts the presented chain (144 anchors, and 2 certificate(s) in the store OpenSSL could not read)",
                "python /usr/bin/python3 could not be assessed: it could not be read",
            }));
  for (const auto& f : *r.Findings) {
    EXPECT_EQ(f.Kind, report::FindingKind::TrustStore);
    EXPECT_EQ(f.Source, report::Source::Detected);
  }
}

// A deferring row must end with the verdict and anchor count of the store it names, or say why it
// has none. The cases cover a store that trusts, refuses, was not assessed or gave no row, and
// then the runtime's own rules laid over the store's answer.
TEST(TrustAsk, DeferringRowsTakeTheirStoresAnswer) {
  const StoreRef currentUser{"system-store", "CurrentUser"};
  TrustStore schannel = Deferring("curl", "/usr/bin/curl", currentUser);
  schannel.Backend = "schannel";
  // Here curl has refused on its own account. When the store refuses too, the summary gives the
  // store's refusal; when the store trusts, curl's refusal stands.
  TrustStore schannelRevocation =
      Deferring("curl", "/usr/bin/curl", currentUser, false, TrustFailure::NoRevocationInfo);
  schannelRevocation.Backend = "schannel";
  const std::string revocationMeaning = TrustFailure::NoRevocationInfo.Meaning();
  // The platform's store builds the path, and its library's rules refuse a
  // 1024-bit RSA leaf that GnuTLS takes.
  const std::string tooWeak = "EE certificate key too weak (OpenSSL): the server's RSA key of 1024 bits is under the 2048 this runtime requires";
  TrustStore weighed = Store("system-store", "debian", false, TrustFailure::Other);
  weighed.RefusalDetail = tooWeak;
  // The store holds a separate answer for each runtime, so the last two cases start from the same
  // store row and end differently: curl is refused and git trusts, although the store's own
  // verdict is a refusal.
  weighed.RefusedUnder = {{"curl", tooWeak}, {"git", ""}};
  struct Case {
    std::string name;
    std::optional<TrustStore> store;  // the system-store row, if registered
    TrustStore deferring;
    bool selfSignedLeaf;
    std::optional<bool> trusts;
    std::int64_t anchors;
    std::string summary;
  };
  // The two revocation cases with a trusting store differ only in the self-signed flag of the
  // leaf, and that flag alone turns the refusal into trust.
  const Case cases[] = {
      {"store trusts", Store("system-store", "CurrentUser", true), schannel, false, true, 144,
       "curl /usr/bin/curl trusts the presented chain (144 anchors) - it judges by system-store CurrentUser, and Schannel also checks revocation at the addresses the server's certificate names, which this run does not contact"},
      {"store not registered", std::nullopt, schannel, false, std::nullopt, 0,
       "curl /usr/bin/curl could not be assessed: it judges by system-store CurrentUser, and this run has no answer from that store"},
      {"store not assessed", Store("system-store", "CurrentUser", std::nullopt), schannel, false, std::nullopt, 0,
       "curl /usr/bin/curl could not be assessed: it judges by system-store CurrentUser, which could not be assessed"},
      {"store refuses", Store("system-store", "CurrentUser", false, TrustFailure::UnknownAuthority), schannelRevocation,
       false, false, 144,
       "curl /usr/bin/curl does NOT trust the presented chain (144 anchors) - it judges by system-store CurrentUser, which refuses it"},
      {"the runtime's own refusal", Store("system-store", "CurrentUser", true), schannelRevocation, false, false, 144,
       "curl /usr/bin/curl does NOT accept the presented chain - " + revocationMeaning +
           " - curl connects with --ssl-revoke-best-effort, which tolerates a certificate that names nowhere to check"},
      {"a self-signed leaf has nowhere to check", Store("system-store", "CurrentUser", true), schannelRevocation, true,
       true, 144,
       "curl /usr/bin/curl trusts the presented chain (144 anchors) - it judges by system-store CurrentUser, and Schannel also checks revocation at the addresses the server's certificate names, which this run does not contact"},
      {"an OpenSSL build defers without a clause", Store("system-store", "debian", true),
       Deferring("curl", "/usr/bin/curl", {"system-store", "debian"}), false, true, 144,
       "curl /usr/bin/curl trusts the presented chain (144 anchors) - it judges by system-store debian"},
      {"the path under the runtime's own rules: refused", weighed, Deferring("curl", "/usr/bin/curl", {"system-store", "debian"}),
       false, false, 144,
       "curl /usr/bin/curl does NOT trust the presented chain (144 anchors) - it judges by system-store debian, and its own TLS library refuses the chain there: " + tooWeak},
      {"the path under the runtime's own rules: taken", weighed, Deferring("git", "/usr/bin/git", {"system-store", "debian"}),
       false, true, 144, "git /usr/bin/git trusts the presented chain (144 anchors) - it judges by system-store debian"},
  };
  for (const Case& c : cases) {
    // The last case sends a git row through the curl key. The key only picks the family that is
    // asked; the summary is worded from the Runtime in the row.
    std::map<std::string, Probe> probes{{"curl", Gives({c.deferring})}};
    // Leaving the key out is how a case gets a run with no answer from the store deferred to.
    if (c.store) probes["system-store"] = Gives({*c.store});
    Result r = Ask(base::Context::Background(), Valid(probes, c.selfSignedLeaf));
    ASSERT_TRUE(r.Findings) << c.name;
    // The deferring row is last with or without a store row, because system-store comes before
    // curl in the family table.
    const TrustStore& curl = StoreAt(r, r.Findings->size() - 1);
    EXPECT_EQ(curl.TrustsPresentedChain, c.trusts) << c.name;
    EXPECT_EQ(curl.TrustAnchorCount, c.anchors) << c.name;
    // A row has either a verdict or a reason for lacking one, so settling must clear the old
    // reason when it fills in the verdict.
    EXPECT_EQ(curl.NotAssessed.empty(), c.trusts.has_value()) << c.name;
    EXPECT_EQ(r.Findings->back().Summary, c.summary) << c.name;
  }
}

// Two stores refuse the same signer, but only one file can be appended to. The signer is named
// first with both stores listed, one row gets its command, and the other explains why it has none.
TEST(TrustAsk, TheSignerFirstThenRowsWithTheirFixes) {
  TrustStore openEnded = Store("git", "/usr/bin/git", false, TrustFailure::UnknownAuthority);
  openEnded.FileEnd = report::FileEnd::NoNewline;
  Input in = Valid({{"system-store", Gives({Store("system-store", "debian", false, TrustFailure::UnknownAuthority)})},
                    {"git", Gives({openEnded})}});
  in.Machine.Home = "/root";
  // This leaf has an issuer and a fingerprint, which brings in the signing-authority finding and
  // moves each store row down by one.
  in.PresentedLeaf = BenchLeaf;
  Result r = Ask(base::Context::Background(), in);
  ASSERT_TRUE(r.Findings);
  // One signer and two stores; the indexes used below rest on this count, so the test stops here
  // if it is wrong.
  ASSERT_EQ(r.Findings->size(), 3u);
  EXPECT_EQ(r.Findings->at(0).Kind, report::FindingKind::SigningAuthority);
  EXPECT_EQ(r.Findings->at(0).SigningAuthority->RefusingStores,
            (std::vector<std::string>{"system-store debian", "git /usr/bin/git"}));
  ASSERT_TRUE(StoreAt(r, 1).Fix);
  // The path is the one Store made from the instance name, and the certificate file is left for
  // the user to fill in.
  EXPECT_EQ(StoreAt(r, 1).Fix->Command, "cat '<certificate.pem>' | sudo tee -a '/store/debian' > /dev/null");
  // Appending after an unfinished last line would run two certificates together, so the row
  // carries a reason in place of a command.
  EXPECT_FALSE(StoreAt(r, 2).Fix);
  EXPECT_EQ(r.Findings->at(2).Summary,
            "git /usr/bin/git does NOT trust the presented chain (144 anchors) - no command is offered for it: the file does not end with a line break, so a certificate appended to it would continue its last line, and neither the certificate ending there nor the one appended would be read - end the file with a line break and run this again");
  for (const auto& f : *r.Findings) EXPECT_EQ(f.Breach(), "") << f.Summary;

  // An incomplete chain that no store closed gets no command.
  in.ChainComplete = [] { return false; };
  r = Ask(base::Context::Background(), in);
  EXPECT_FALSE(StoreAt(r, 1).Fix);
  // The sentence about the line break goes as well: with an incomplete chain and no trusting
  // store, the state of the file is no longer what stands in the way.
  EXPECT_EQ(r.Findings->at(2).Summary, "git /usr/bin/git does NOT trust the presented chain (144 anchors)");
}

// Six refusing rows lead to only three files, so three commands are expected, each on the first
// row that reaches its file. The other three rows must name that row.
TEST(TrustAsk, OneCommandPerStore) {
  // Two JDKs whose cacerts lead to one shared file, and curl, git and a
  // system store naming one bundle, one of them through a link.
  auto refusing = [](std::string runtime, std::string instance, std::string path, std::string file) {
    TrustStore s = Store(std::move(runtime), std::move(instance), false, TrustFailure::UnknownAuthority);
    // The path is what the runtime is set to and the file is where that leads; sharing is judged
    // by the file, so curl's different path still counts as the system bundle.
    s.StorePath = std::move(path);
    s.StoreFile = std::move(file);
    return s;
  };
  const std::string shared = "/etc/ssl/certs/java/cacerts", bundle = "/etc/ssl/certs/ca-certificates.crt";
  Input in = Valid({
      {"system-store", Gives({refusing("system-store", "debian", bundle, bundle)})},
      {"git", Gives({refusing("git", "/usr/bin/git", bundle, bundle)})},
      {"java", Gives({refusing("java", "/jvm/17", "/jvm/17/lib/security/cacerts", shared),
                      refusing("java", "/jvm/25", "/jvm/25/lib/security/cacerts", shared),
                      refusing("java", "/opt/jdk", "/opt/jdk/lib/security/cacerts", "/opt/jdk/lib/security/cacerts")})},
      {"curl", Gives({refusing("curl", "/usr/bin/curl", "/usr/lib/ssl/cert.pem", bundle)})},
  });
  in.Machine.Home = "/root";
  in.PresentedLeaf = BenchLeaf;
  const Result r = Ask(base::Context::Background(), in);
  ASSERT_TRUE(r.Findings);
  // One signer and six store rows.
  ASSERT_EQ(r.Findings->size(), 7u);
  // The signer's list folds shared files in the same way: git and curl vanish behind system-store
  // debian, and /jvm/25 behind /jvm/17.
  EXPECT_EQ(r.Findings->at(0).SigningAuthority->RefusingStores,
            (std::vector<std::string>{"system-store debian", "java /jvm/17", "java /opt/jdk"}));
  struct Want {
    bool fix;
    std::string summaryEnd;
  };
  // In row order: system-store, git, the three JDKs, curl. The file shared by the first two JDKs
  // has no part in the third, which gets a command of its own.
  const Want want[] = {
      {true, "(144 anchors)"},
      {false, "- the command offered for system-store debian adds the certificate here as well, so it is not offered again"},
      {true, "(144 anchors)"},
      {false, "- the command offered for java /jvm/17 adds the certificate here as well, so it is not offered again"},
      {true, "(144 anchors)"},
      {false, "- the command offered for system-store debian adds the certificate here as well, so it is not offered again"},
  };
  // Index 0 is the signer, so each expectation is compared with the finding one place further on.
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(StoreAt(r, i + 1).Fix.has_value(), want[i].fix) << i;
    EXPECT_TRUE(r.Findings->at(i + 1).Summary.ends_with(want[i].summaryEnd)) << r.Findings->at(i + 1).Summary;
  }
  // A shared file is not the build's own store.
  EXPECT_EQ(StoreAt(r, 3).Fix->Caveat,
            "this store is the file /etc/ssl/certs/java/cacerts, which lies outside the install, so every Java whose store leads there trusts the certificate too, and whatever maintains that file - on Debian, ca-certificates-java - may rebuild it without the certificate");
  // For /opt/jdk the path and the file are the same, so it gets the ordinary caveat about newer
  // builds.
  EXPECT_EQ(StoreAt(r, 5).Fix->Caveat,
            "installing a newer build of this runtime brings its own store and does not carry this certificate across");
  for (const auto& f : *r.Findings) EXPECT_EQ(f.Breach(), "") << f.Summary;
}

// Neither an exception nor a returned error may spoil the other families. Java's trusting row
// survives, and with two families unassessed beside it the status is a warning.
TEST(TrustAsk, AProbeThatThrowsIsItsFamilysRowOnly) {
  Probe throwing = [](const base::Context&, const Chain&) -> base::Result<std::vector<TrustStore>> {
    throw std::runtime_error("boom");
  };
  Probe failing = [](const base::Context&, const Chain&) -> base::Result<std::vector<TrustStore>> {
    return base::Fail(base::Error::New("no home folder"));
  };
  // The exception text is marked as a fault inside this program, while a returned error is quoted
  // as it is.
  Result r = Ask(base::Context::Background(),
                 Valid({{"git", throwing}, {"node", failing}, {"java", Gives({Store("java", "/jdk", true)})}}));
  EXPECT_EQ(r.Status, Status::Warn);
  EXPECT_EQ(Summaries(r), (std::vector<std::string>{"git could not be asked: it fell over inside this program: boom",
                                                    "java /jdk trusts the presented chain (144 anchors)",
                                                    "node could not be asked: no home folder"}));
  const TrustStore& git = StoreAt(r, 0);
  // With no rows from the probe there is no real instance to name, so the family's ID takes its
  // place.
  EXPECT_EQ(git.Instance, "git");
  EXPECT_EQ(git.StoreForm, StoreForm::System);
  EXPECT_EQ(git.NotAssessed, "the probe could not run: it fell over inside this program: boom");
  EXPECT_EQ(git.SelectedBy, std::vector<std::string>{});
}

// Time can run out before a probe starts or while it runs, and both must end as Timeout and not as
// Undetermined.
TEST(TrustAsk, TimeRunningOutIsATimeout) {
  // No time at all: nobody is asked.
  std::atomic<int> asked = 0;
  Probe counting = [&](const base::Context&, const Chain&) -> base::Result<std::vector<TrustStore>> {
    ++asked;
    return std::vector<TrustStore>{};
  };
  // A timeout of zero leaves no time from the start, so both families get an answer without their
  // probes being called.
  base::CancelScope spent = base::WithTimeout(base::Context::Background(), base::Duration::zero());
  Result r = Ask(spent.ctx(), Valid({{"git", counting}, {"curl", counting}}));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(r.Status, Status::Unknown);
  EXPECT_EQ(r.Reason, Reason::Timeout);
  EXPECT_EQ(StoreAt(r, 0).NotAssessed,
            "the probe could not run: this layer had no time left to ask, so this store was never read");

  // A probe that outlives its own limit: its rows stand, the family timed out.
  Probe slow = [](const base::Context& ctx, const Chain&) -> base::Result<std::vector<TrustStore>> {
    // The wait is on the context given to the probe, whose limit is the 20 milliseconds set below,
    // far short of these ten seconds.
    ctx.WaitFor(std::chrono::seconds(10));
    TrustStore s = Store("java", "/jdk", std::nullopt);
    s.NotAssessed = "keytool was stopped before it answered";
    return std::vector<TrustStore>{s};
  };
  Input in = Valid({{"java", slow}});
  in.PerProbe = std::chrono::milliseconds(20);
  r = Ask(base::Context::Background(), in);
  // The detail reads like the unassessed case in Verdicts, where the reason was Undetermined; the
  // family that ran out of time makes it Timeout here, even though its probe did return a row.
  EXPECT_EQ(r.Status, Status::Unknown);
  EXPECT_EQ(r.Reason, Reason::Timeout);
  EXPECT_EQ(r.Detail, "none of the 1 store(s) found could be assessed");
}

// The warning about other addresses belongs only to a verdict that used the first address's chain.
TEST(TrustAsk, OtherChainsAreNamedWhenSomethingWasJudged) {
  Input in = Valid({{"git", Gives({Store("git", "g", true)})}});
  in.OtherChains = [] { return 2; };
  EXPECT_EQ(Ask(base::Context::Background(), in).Detail,
            "all 1 store(s) found trust the presented chain, judged on the first address's chain, which 2 other address(es) did not present");
  // The two other chains are still reported, but the only row is unassessed, so nothing was judged
  // and the clause must be left out.
  in.Probes = {{"git", Gives({Store("git", "g", std::nullopt)})}};
  EXPECT_EQ(Ask(base::Context::Background(), in).Detail, "none of the 1 store(s) found could be assessed");
}

}  // namespace
}  // namespace vantrel::core::trust
