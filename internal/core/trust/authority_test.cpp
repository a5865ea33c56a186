/*
 * Exercises the splitting of a distinguished name, the matching of inspection products and the
 * signing-authority finding on rows and certificates built in memory, so no real store is read.
 * StoreRow, DeferringRow and Leaf make the smallest input that AuthorityOf accepts, and each test
 * then varies what it is about. Labels and summaries are compared as exact text, so rewording a
 * sentence in the finding means changing it here as well.
 */
#include "internal/core/trust/authority.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::trust {
namespace {

using report::AnchorHolding;
using report::StoreForm;
using report::TrustFailure;
using report::TrustStore;

// The path decides the form: without one the row is a System store, with one it is a File. A
// nullopt in trusts stands for a store that gave no verdict, which is neither trusting nor
// refusing.
Row StoreRow(std::string runtime, std::string instance, std::optional<bool> trusts,
             TrustFailure failure = TrustFailure::UnknownAuthority, std::string path = "") {
  TrustStore s;
  s.Runtime = std::move(runtime);
  s.Instance = std::move(instance);
  s.StorePath = std::move(path);
  s.StoreForm = s.StorePath.empty() ? StoreForm::System : StoreForm::File;
  s.TrustsPresentedChain = trusts;
  // An empty optional does not compare equal to false, so a row without a verdict carries no
  // failure either.
  if (trusts == false) s.TrustFailure = failure;
  return {s, ""};
}

// Built without a path, so the reference in DefersTo is what ties this row to the store whose
// answer it takes.
Row DeferringRow(std::string runtime, std::string instance, report::StoreRef to, bool trusts) {
  Row r = StoreRow(std::move(runtime), std::move(instance), trusts);
  r.store.DefersTo = std::move(to);
  return r;
}

// The fingerprint is 64 characters, the length of a SHA-256 in hex; AuthorityOf only needs it to
// be present.
report::Certificate Leaf(std::string issuer, bool selfSigned = false) {
  report::Certificate leaf;
  leaf.Subject = "CN=leaf.test";
  leaf.Issuer = std::move(issuer);
  leaf.FingerprintSHA256 = std::string(64, 'a');
  leaf.SelfSigned = selfSigned;
  return leaf;
}

TEST(SplitDistinguishedName, EscapesAndEmptyParts) {
  auto pairs = [](std::string_view dn) {
    std::vector<std::string> out;
    for (const Attribute& a : SplitDistinguishedName(dn)) out.push_back(a.kind + "|" + a.value);
    return out;
  };
  // The text holds one backslash before the first comma, so that comma stays in the value instead
  // of ending the part. Blanks around a kind or a value are cut.
  EXPECT_EQ(pairs("CN=Acme\\, Inc. Root, O = Acme ,C=US"),
            (std::vector<std::string>{"CN|Acme, Inc. Root", "O|Acme", "C|US"}));
  // Three of the five parts drop out: one has no value, one no kind, one no equals sign. The last
  // splits at its first equals sign, which leaves a=b as the value.
  EXPECT_EQ(pairs("CN=,O=x,  =y,novalue,OU=a=b"), (std::vector<std::string>{"O|x", "OU|a=b"}));
  EXPECT_EQ(pairs(""), std::vector<std::string>{});
}

// Case is ignored, but a longer word containing the name does not match, nor does the name in O
// when the product is sought in CN. An empty product means no match is expected.
TEST(MatchInspection, WholeWordsInTheNamedAttribute) {
  struct Case {
    std::string issuer, product;
  };
  const Case cases[] = {
      {"CN=mitmproxy,O=mitmproxy", "mitmproxy"},
      {"CN=MITMProxy CA", "mitmproxy"},
      {"CN=Cisco Umbrella Primary SubCA,O=Cisco", "Cisco Umbrella"},
      {"CN=notmitmproxy", ""},
      {"O=mitmproxy,CN=Other", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    auto got = MatchInspection(c.issuer);
    EXPECT_EQ(got ? got->Product : "", c.product) << c.issuer;
  }
}

TEST(AuthorityOf, SidesHoldingAndSummary) {
  // Names the same runtime and instance as the system-store row, so the curl row deferring to it
  // adds no second store to the count.
  const report::StoreRef currentUser{"system-store", "CurrentUser"};
  struct Case {
    std::string name;
    std::vector<Row> rows;
    std::string held;
    std::vector<std::string> trusting, refusing;
    std::string summary;
  };
  const Case cases[] = {
      {"one refusing store", {StoreRow("system-store", "debian", false, TrustFailure::UnknownAuthority, "/b")},
       "no_stores", {}, {"system-store debian"},
       "CN=Bench Intermediate signed this certificate, and none of the 1 store(s) assessed here holds an anchor for it"},
      {"a deferring row and its store are one",
       {StoreRow("system-store", "CurrentUser", true), DeferringRow("curl", "/c", currentUser, true)}, "all_stores",
       {"system-store CurrentUser"}, {},
       "CN=Bench Intermediate signed this certificate, and all 1 store(s) assessed here hold an anchor for it"},
      {"two rows of one file count once",
       {StoreRow("git", "/g", true, {}, "/etc/ssl/certs/ca-certificates.crt"),
        StoreRow("curl", "/c", true, {}, "/etc/ssl/certs/ca-certificates.crt")},
       "all_stores", {"git /g"}, {}, ""},
      {"python on the platform store is that store",
       {StoreRow("system-store", "CurrentUser", true), StoreRow("python", "/p", true)}, "all_stores",
       {"system-store CurrentUser"}, {}, ""},
      {"some hold it",
       {StoreRow("java", "/j", true, {}, "/j/cacerts"), StoreRow("git", "/g", false, TrustFailure::UnknownAuthority, "/g.crt"),
        StoreRow("curl", "/c", false, TrustFailure::UnknownAuthority, "/c.crt"), StoreRow("node", "/n", std::nullopt),
        StoreRow("pip", "/p", false, TrustFailure::Expired, "/p.pem")},
       "some_stores", {"java /j"}, {"git /g", "curl /c"},
       "CN=Bench Intermediate signed this certificate, and 1 store(s) assessed here hold an anchor for it and 2 do not"},
  };
  for (const Case& c : cases) {
    // In the last case five rows give one trusting and two refusing stores: node gave no verdict,
    // and pip refused over an expiry, which says nothing about the signer.
    auto f = AuthorityOf(Leaf("CN=Bench Intermediate"), c.rows);
    ASSERT_TRUE(f) << c.name;
    EXPECT_EQ(f->Kind, report::FindingKind::SigningAuthority);
    const auto& a = *f->SigningAuthority;
    EXPECT_EQ(a.HeldBy.String(), c.held) << c.name;
    EXPECT_EQ(a.TrustingStores, c.trusting) << c.name;
    EXPECT_EQ(a.RefusingStores, c.refusing) << c.name;
    if (!c.summary.empty()) {
      EXPECT_EQ(f->Summary, c.summary) << c.name;
    }
    EXPECT_FALSE(a.Inspection);
    EXPECT_EQ(f->Breach(), "") << c.name;
  }
}

TEST(AuthorityOf, NoneWithoutAVerdictOnTheSigner) {
  // The only refusal is about expiry, so no store has judged the signer. The checks below use a
  // trusting row instead, so there it is the leaf that withholds the finding.
  const std::vector<Row> expired{StoreRow("git", "/g", false, TrustFailure::Expired, "/g")};
  EXPECT_FALSE(AuthorityOf(Leaf("CN=x"), expired));
  const std::vector<Row> trusting{StoreRow("git", "/g", true, {}, "/g")};
  EXPECT_FALSE(AuthorityOf(std::nullopt, trusting));
  report::Certificate noPrint = Leaf("CN=x");
  noPrint.FingerprintSHA256.clear();
  EXPECT_FALSE(AuthorityOf(noPrint, trusting));
  EXPECT_FALSE(AuthorityOf(Leaf(""), trusting));
}

TEST(AuthorityOf, InspectionProductsAndSelfSignedLeaves) {
  const std::vector<Row> refusing{StoreRow("system-store", "debian", false, TrustFailure::UnknownAuthority, "/b")};
  auto f = AuthorityOf(Leaf("CN=mitmproxy,O=mitmproxy"), refusing);
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->SigningAuthority->Inspection);
  EXPECT_EQ(f->SigningAuthority->Inspection->Product, "mitmproxy");
  EXPECT_EQ(f->SigningAuthority->Inspection->MatchedAttribute, "CN");
  EXPECT_TRUE(f->SigningAuthority->Caveat.starts_with("this name comes from a list this program carries"));
  EXPECT_EQ(f->Summary,
            "CN=mitmproxy,O=mitmproxy signed this certificate, and none of the 1 store(s) assessed here holds an anchor for it - and that issuer names mitmproxy, a TLS inspection product, so this connection is being intercepted and re-signed between here and the server");
  // Even a named inspection product leaves Breach() empty; the interception is told in the summary
  // alone.
  EXPECT_EQ(f->Breach(), "");

  f = AuthorityOf(Leaf("CN=leaf.test", true), refusing);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Summary.starts_with("CN=leaf.test signed this certificate itself, and none")) << f->Summary;
}

}  // namespace
}  // namespace vantrel::core::trust
