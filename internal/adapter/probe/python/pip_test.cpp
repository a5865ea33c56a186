/*
 * Checks the choice of pip's certificate list and the verdict drawn from it, without running a
 * pip. The first tests call the pure decision functions with tables of pip facts. The PipStore
 * tests then put freshly made certificates into fake files, hand over a ready-made interpreter
 * answer and compare the resulting row. Certificate roles are fixed: the root signed the leaf,
 * while the stranger signed nothing, so a verdict shows which file was really read. The last test
 * covers the filter that decides which certificates may act as anchors.
 */
#include "internal/adapter/probe/python/pip.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/cert_factory_test.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/row_outcome_test.hpp"
#include "internal/tool/certfacts/pem.hpp"

namespace vantrel::adapter::probe::python {
namespace {

using core::report::StoreForm;
using core::report::TrustStore;
using probe::testing::Outcome;
using probe::testing::AuthorityExtensions;
using probe::testing::Make;

// Covers suffixes after the digits, extra parts, a missing second part and parts that begin with a
// letter.
TEST(ReleaseOf, LeadingDigitsOfTheFirstTwoParts) {
  struct Case {
    std::string version;
    std::optional<std::pair<int, int>> want;
  };
  // "25.0b1" splits at the dot and the second part stops at the b, giving 25 and 0. "24" fails for
  // want of a dot, and "24.x" because its second part starts with no digit.
  const Case cases[] = {
      {"24.2", std::pair{24, 2}},   {"24.1.2", std::pair{24, 1}}, {"25.0b1", std::pair{25, 0}},
      {"23.0.1", std::pair{23, 0}}, {"24", std::nullopt},         {"v24.2", std::nullopt},
      {"24.x", std::nullopt},       {"", std::nullopt},           {"1.26.18", std::pair{1, 26}},
  };
  for (const Case& c : cases) {
    const std::optional<Release> r = ReleaseOf(c.version);
    // An assertion and not an expectation, because the comparison below dereferences the wanted
    // value.
    ASSERT_EQ(r.has_value(), c.want.has_value()) << c.version;
    if (r) {
      EXPECT_EQ(std::pair(r->major, r->minor), *c.want) << c.version;
    }
  }
}

// A baseline that PipStore can judge on certifi: it names a bundle, reports flags and has a
// urllib3 that passes the address check. Tests change single fields to reach the other paths.
PipAnswer Pip(std::string version) {
  PipAnswer p;
  p.Version = std::move(version);
  p.Certifi = "/pip/cacert.pem";
  p.LegacyFlags = 0x8000;
  p.Urllib3 = "2.2.1";
  return p;
}

// Exactly one of variant and sentence is expected in each case, and both are compared so that a
// stray value in the other would show.
TEST(VariantOf, TheReleaseAndTheSettingsDecide) {
  PipAnswer withFeature = Pip("23.3");
  withFeature.Features = {"truststore"};
  PipAnswer modern = Pip("24.2");
  modern.Truststore = true;
  // Differs from modern in one setting, so the change from truststore to certifi can come from
  // legacy-certs alone.
  PipAnswer legacy = modern;
  legacy.Deprecated = {"legacy-certs"};
  PipAnswer without = Pip("25.0b1");
  struct Case {
    std::string name;
    PipAnswer pip;
    std::string variant, sentence;
  };
  const Case cases[] = {
      {"before 24.2", Pip("23.3"), "certifi", ""},
      {"truststore asked for", withFeature, "",
       "this pip reads this machine's store only because --use-feature=truststore asks it to, which this program has not measured"},
      {"24.2 on truststore", modern, "truststore", ""},
      {"legacy-certs", legacy, "certifi", ""},
      {"no truststore carried", without, "certifi", ""},
      {"unplaced", Pip("main"), "",
       "this pip reports the version \"main\", which this program cannot place before or after 24.2, where pip began to read this machine's store"},
  };
  for (const Case& c : cases) {
    const Variant v = VariantOf(c.pip);
    EXPECT_EQ(v.variant, c.variant) << c.name;
    EXPECT_EQ(v.sentence, c.sentence) << c.name;
  }
}

// The cases are built as copies of one another with few changes, so each shows which source wins
// once the one before it drops out.
TEST(VerifyOf, WhatNamesTheFile) {
  PipAnswer old = Pip("23.3");
  old.RequestsCABundle = "/r.pem";
  old.CurlCABundle = "/c.pem";
  old.Cert = "/cert.pem";
  // The proxy is set on the old pip on purpose: before 24.2 it must not stop the variables from
  // counting.
  old.Proxy = true;
  PipAnswer curl = old;
  // Empty and not absent, which must still let CURL_CA_BUNDLE take over.
  curl.RequestsCABundle = "";
  PipAnswer proxied = old;
  proxied.Version = "24.2";
  PipAnswer ignoring = proxied;
  ignoring.Proxy = false;
  ignoring.NoProxyEnv = true;
  PipAnswer plain = proxied;
  plain.Proxy = false;
  PipAnswer byVariable = ignoring;
  // Starts from the case where the variables are passed over; otherwise REQUESTS_CA_BUNDLE would
  // win and PIP_CERT would not be reached.
  byVariable.PipCert = "/cert.pem";
  PipAnswer nothing = Pip("24.2");
  // An empty cert option names no file, so both fields must stay empty.
  nothing.Cert = "";
  struct Case {
    std::string name;
    PipAnswer pip;
    std::string path, by;
  };
  const Case cases[] = {
      {"before 24.2 the variables always count", old, "/r.pem", "REQUESTS_CA_BUNDLE"},
      {"then CURL_CA_BUNDLE", curl, "/c.pem", "CURL_CA_BUNDLE"},
      {"24.2 with a proxy passes them over", proxied, "/cert.pem", "cert"},
      {"24.2 ignoring the proxy variables", ignoring, "/cert.pem", "cert"},
      {"24.2 without proxy settings", plain, "/r.pem", "REQUESTS_CA_BUNDLE"},
      {"cert from PIP_CERT", byVariable, "/cert.pem", "PIP_CERT"},
      {"nothing", nothing, "", ""},
  };
  for (const Case& c : cases) {
    const Named n = VerifyOf(c.pip);
    EXPECT_EQ(n.path, c.path) << c.name;
    EXPECT_EQ(n.by, c.by) << c.name;
  }
}

// The first three calls expect a sentence. The last three each lift one condition: a urllib3 from
// 2 on, the certifi variant, and a target that is not an address.
TEST(AddressRefused, OnlyTruststoreBeforeUrllib3Two) {
  EXPECT_EQ(AddressRefused(true, "truststore", "1.26.18"),
            "this pip runs on truststore with urllib3 1.26.18, which opens https to an IP address without the server's name, and truststore refuses that before any certificate is read - so this pip cannot reach this target whatever it trusts. pip 26.1 or later, a host name in place of the address, or --use-deprecated=legacy-certs reaches it");
  EXPECT_EQ(AddressRefused(true, "truststore", std::nullopt),
            "this pip runs on truststore and did not say which urllib3 it connects through, and before urllib3 2 an https connection to an IP address is refused before any certificate is read, so what this pip makes of this target is undetermined");
  EXPECT_EQ(AddressRefused(true, "truststore", "dev"),
            "this pip connects through urllib3 \"dev\", which this program cannot place before or after 2, and before 2 an https connection to an IP address is refused before any certificate is read, so what this pip makes of this target is undetermined");
  EXPECT_EQ(AddressRefused(true, "truststore", "2.2.1"), "");
  EXPECT_EQ(AddressRefused(true, "certifi", "1.26.18"), "");
  EXPECT_EQ(AddressRefused(false, "truststore", "1.26.18"), "");
}

// A root and the server certificate it signed; another root that signs
// nothing here.
struct Made {
  // The root must stay declared before the leaf: members are initialized in that order, and the
  // leaf is made with a pointer to the root.
  probe::testing::Issued root = Make({.cn = "Root", .extensions = AuthorityExtensions(true)});
  probe::testing::Issued leaf = Make({.cn = "leaf.test", .issuer = &root, .extensions = probe::testing::ServerExtensions()});
  probe::testing::Issued stranger = Make({.cn = "Stranger", .extensions = AuthorityExtensions(true)});
  // The root is not presented, so the chain closes just when the list under test supplies it.
  core::trust::Chain chain() const { return {leaf.der()}; }
};

// A machine over fake files for PipStore. Platform, files and the address setting are read anew at
// each call, so a test can change them between rows.
struct Bench {
  Made made;
  probe::testing::FakeFiles files;
  std::string platform = "linux";
  bool addressed = false;
  // The runner and the alias reader are not set, because PipStore works from a reply that is
  // already there.
  Machine machine() const {
    Machine m;
    m.source = files.Source();
    m.resolve = [](const std::string& p) -> base::Result<std::string> { return p; };
    m.files = files.Files();
    m.platform = platform;
    m.addressed = addressed;
    return m;
  }
  // The reply carries no certificates of the interpreter. cafile becomes the interpreter's default
  // file, which matters when truststore loads the default paths.
  TrustStore Row(const PipAnswer& pip, std::optional<std::string> cafile = std::nullopt) const {
    Interpreter in;
    in.path = "/usr/bin/python3";
    in.selectedBy = {"PATH", "python3"};
    Answer a;
    a.Version = "3.11.2";
    a.Flags = 0x8000;
    a.OpenSSL = {3, 0, 0};
    a.CAFile = std::move(cafile);
    a.DirDefault = "/usr/lib/ssl/certs";
    a.Pip = pip;
    in.reply = a;
    return PipStore(machine(), in, made.chain(), probe::testing::kInside);
  }
};

// Shows that one file decides on certifi: first the bundle, then a file named by a variable, then
// one named through PIP_CERT under legacy-certs.
TEST(PipStore, OnCertifiJudgesTheOneFile) {
  Bench b;
  const Made& made = b.made;
  b.files.files["/pip/cacert.pem"] = made.stranger.pem();
  b.files.files["/etc/corp.pem"] = made.root.pem();
  // Builds its own interpreter because, unlike Bench::Row, it needs the root among the
  // interpreter's certificates.
  const auto row = [&](const PipAnswer& p) {
    Interpreter in;
    in.path = "/usr/bin/python3";
    in.selectedBy = {"PATH", "python3"};
    Answer a;
    a.Version = "3.11.2";
    a.Flags = 0x8000;
    a.OpenSSL = {3, 0, 0};
    a.DER = {made.root.der()};  // the interpreter's own list is not pip's
    a.Pip = p;
    in.reply = a;
    return PipStore(b.machine(), in, made.chain(), probe::testing::kInside);
  };

  TrustStore r = row(Pip("23.0.1"));
  EXPECT_EQ(r.Runtime, "pip");
  EXPECT_EQ(r.Instance, "/usr/bin/python3");
  EXPECT_EQ(r.Variant, "certifi");
  EXPECT_EQ(r.StoreForm, StoreForm::File);
  EXPECT_EQ(r.StorePath, "/pip/cacert.pem");
  EXPECT_EQ(r.FileEnd, core::report::FileEnd::Newline);
  // The interpreter's list holds the root, so a refusal here proves that this list was left out of
  // pip's view.
  EXPECT_EQ(Outcome(r), "refused: unknown_authority");
  EXPECT_EQ(r.SelectedBy, (std::vector<std::string>{"PATH", "python3"}));

  PipAnswer named = Pip("23.3");
  named.RequestsCABundle = "/etc/corp.pem";
  r = row(named);
  // The bundle holds just the stranger, so trust can come from the named file alone.
  EXPECT_EQ(Outcome(r), "trusted");
  EXPECT_EQ(r.StorePath, "/etc/corp.pem");
  EXPECT_EQ(r.SelectedBy, (std::vector<std::string>{"PATH", "python3", "REQUESTS_CA_BUNDLE"}));

  PipAnswer legacy = Pip("24.2");
  legacy.Truststore = true;
  legacy.Deprecated = {"legacy-certs"};
  legacy.Cert = "/etc/corp.pem";
  legacy.PipCert = "/etc/corp.pem";
  r = row(legacy);
  EXPECT_EQ(r.Variant, "certifi");
  EXPECT_EQ(Outcome(r), "trusted");
  EXPECT_EQ(r.SelectedBy->back(), "PIP_CERT");
}

// Each case stops PipStore at a different step, and the whole sentence is compared since it is
// what the report shows.
TEST(PipStore, SaysWhyItCannotJudge) {
  Bench b;
  PipAnswer failed = Pip("23.0.1");
  failed.Failed = "certifi: ImportError";
  PipAnswer relative = Pip("23.3");
  relative.CurlCABundle = "corp.pem";
  PipAnswer flagless = Pip("23.3");
  flagless.LegacyFlags.reset();
  PipAnswer missing = Pip("23.3");
  missing.Cert = "/gone.pem";
  PipAnswer addressed = Pip("24.2");
  addressed.Truststore = true;
  addressed.Urllib3 = "1.26.18";
  // The newer urllib3 gets this copy past the address check in any case; TruststoreLoads was left
  // unset, so OnTruststore stops at once.
  PipAnswer loadless = addressed;
  loadless.Urllib3 = "2.2.1";
  struct Case {
    std::string name;
    PipAnswer pip;
    std::string want;
  };
  const Case cases[] = {
      {"a failed step", failed,
       "this interpreter has pip, and pip's own code could not say what it reads - the step certifi: ImportError"},
      {"a relative file", relative,
       "CURL_CA_BUNDLE names corp.pem, a relative path pip looks up from wherever it starts, so what this pip makes of the chain is undetermined"},
      {"no flags", flagless,
       "this pip did not report the flags its connections verify with, so what it makes of the chain is undetermined"},
      {"a file that cannot be read", missing,
       "this pip reads /gone.pem, which could not be read (open /gone.pem: no such file or directory), so what it makes of the chain is undetermined"},
      {"no loads", loadless,
       "this pip's truststore did not say which files it loads, so what it makes of the chain is undetermined"},
  };
  for (const Case& c : cases) {
    const TrustStore r = b.Row(c.pip);
    EXPECT_EQ(Outcome(r), "not assessed: " + c.want) << c.name;
    // None of these rows got as far as naming a file, so the form set at the start must remain.
    EXPECT_EQ(r.StoreForm, StoreForm::System) << c.name;
  }
  EXPECT_EQ(b.Row(relative).SelectedBy->back(), "CURL_CA_BUNDLE");
  // Set after the table has run, so that the cases above are judged for a host name and just this
  // row meets the address check.
  b.addressed = true;
  const TrustStore r = b.Row(addressed);
  EXPECT_EQ(r.Variant, "truststore");
  // The opening words are enough here, as the AddressRefused test compares the full sentence.
  EXPECT_TRUE(r.NotAssessed.starts_with("this pip runs on truststore with urllib3 1.26.18, which opens https")) << r.NotAssessed;
}

TEST(PipStore, OnTruststoreReadsWhatItLoadsAndCertifi) {
  Bench b;
  const Made& made = b.made;
  b.files.files["/pip/cacert.pem"] = made.stranger.pem();
  b.files.files["/etc/ssl/cert.pem"] = made.root.pem();
  PipAnswer p = Pip("24.2");
  p.Truststore = true;
  // OpenSSL's default paths: the interpreter's default file.
  p.TruststoreLoads = std::vector<std::optional<std::string>>{std::nullopt};
  // The root sits in the default file alone, so trust shows that the entry without a value led
  // there.
  TrustStore r = b.Row(p, "/etc/ssl/cert.pem");
  EXPECT_EQ(r.Variant, "truststore");
  EXPECT_EQ(Outcome(r), "trusted");
  EXPECT_EQ(r.StorePath, "/etc/ssl/cert.pem");
  EXPECT_EQ(r.StoreForm, StoreForm::File);
  // A file truststore was told to load; certifi alone does not close it.
  b.files.files["/etc/other.pem"] = made.stranger.pem();
  p.TruststoreLoads = std::vector<std::optional<std::string>>{"/etc/other.pem"};
  // The same default file with the root is passed again, yet the chain is refused: a load that
  // names a file does not bring in the defaults.
  r = b.Row(p, "/etc/ssl/cert.pem");
  EXPECT_EQ(Outcome(r), "refused: unknown_authority");
  EXPECT_EQ(r.StorePath, "/etc/other.pem");
  // The hashed directory of the default paths counts too.
  b.files.files["/usr/lib/ssl/certs/0badc0de.0"] = made.root.pem();
  p.TruststoreLoads = std::vector<std::optional<std::string>>{std::nullopt};
  // No default file is passed this time, so the root can come just from the directory. With no
  // single file to show, the row keeps the System form.
  r = b.Row(p);
  EXPECT_EQ(Outcome(r), "trusted");
  EXPECT_EQ(r.StoreForm, StoreForm::System);
}

// Uses a chain with an intermediate, to tell apart a list that closes it, one that does not, and
// the certifi variant, which hands nothing on.
TEST(PipStore, OnWindowsLeavesWhatCertifiDoesNotCloseToTheAccountsStore) {
  const Made made;
  const auto inter = Make({.cn = "Inter", .issuer = &made.root, .extensions = AuthorityExtensions(false)});
  const auto leaf = Make({.cn = "leaf.test", .issuer = &inter, .extensions = probe::testing::ServerExtensions()});
  Bench b;
  b.platform = "windows";
  b.files.files["C:\\pip\\cacert.pem"] = made.stranger.pem();
  b.files.files["C:\\corp.pem"] = made.root.pem();
  b.files.files["C:\\inter.pem"] = inter.pem();
  PipAnswer p = Pip("24.2");
  p.Truststore = true;
  p.Certifi = "C:\\pip\\cacert.pem";
  // Bench::Row presents the leaf alone under a Linux path, so this test builds its own interpreter
  // and presents the leaf with its intermediate.
  const auto row = [&](const PipAnswer& pip) {
    Interpreter in;
    in.path = "C:\\Python313\\python.exe";
    Answer a;
    a.Version = "3.13.0";
    a.Flags = 0x80000;
    a.OpenSSL = {3, 0, 0};
    a.Pip = pip;
    in.reply = a;
    return PipStore(b.machine(), in, {leaf.der(), inter.der()}, probe::testing::kInside);
  };
  const std::string deferral = "its own list does not close the chain, and pip then takes the answer of Windows, which judges by system-store CurrentUser";

  // The bundle holds just the stranger, which does not close the chain, so the answer is left to
  // Windows and no store file is named.
  TrustStore r = row(p);
  EXPECT_EQ(r.Variant, "truststore");
  EXPECT_EQ(Outcome(r), "not assessed: " + deferral);
  ASSERT_TRUE(r.DefersTo.has_value());
  EXPECT_EQ(r.DefersTo->Runtime, "system-store");
  EXPECT_EQ(r.DefersTo->Instance, "CurrentUser");
  EXPECT_EQ(r.StoreForm, StoreForm::System);

  // A named file that closes the chain: trusted by pip's own list.
  PipAnswer named = p;
  named.RequestsCABundle = "C:\\corp.pem";
  // The root in the named file closes the chain; the path shown is that file and not certifi,
  // though both were read.
  r = row(named);
  EXPECT_EQ(Outcome(r), "trusted");
  EXPECT_EQ(r.StorePath, "C:\\corp.pem");
  EXPECT_FALSE(r.DefersTo.has_value());

  // Only an intermediate: no anchor can end a chain, so Windows decides.
  named.RequestsCABundle = "C:\\inter.pem";
  r = row(named);
  EXPECT_EQ(Outcome(r), "not assessed: " + deferral);
  EXPECT_TRUE(r.DefersTo.has_value());

  // legacy-certs: certifi alone, judged by urllib3's flags.
  PipAnswer legacy = p;
  legacy.Deprecated = {"legacy-certs"};
  // The same bundle and chain as in the first row, but now the refusal stands, because the certifi
  // variant does not defer to Windows.
  r = row(legacy);
  EXPECT_EQ(r.Variant, "certifi");
  EXPECT_EQ(Outcome(r), "refused: unknown_authority");
  EXPECT_EQ(r.StorePath, "C:\\pip\\cacert.pem");
  EXPECT_EQ(r.FileEnd, core::report::FileEnd::Newline);
}

// Each certificate reaches a different branch of the authority rule, and the kept ones must come
// out unchanged and in their old order.
TEST(AuthoritiesOnly, KeepsWhatOpenSSLCountsAsAnAuthority) {
  using probe::testing::Conf;
  const auto root = Make({.cn = "Root", .extensions = AuthorityExtensions(true)});
  const auto notCA = Make({.cn = "NotCA", .extensions = {Conf(NID_basic_constraints, "critical,CA:FALSE")}});
  // Claims to be a CA, but its key usage lacks certificate signing, so it is dropped.
  const auto noSigning = Make({.cn = "NoSign", .extensions = {Conf(NID_basic_constraints, "critical,CA:TRUE"), Conf(NID_key_usage, "critical,digitalSignature")}});
  // Has no basic constraints; the signing key usage alone makes it count.
  const auto usageOnly = Make({.cn = "UsageOnly", .issuer = &root, .extensions = {Conf(NID_key_usage, "critical,keyCertSign")}});
  // Has neither extension, and is dropped where the version 1 root below is kept: naming oneself
  // as issuer counts for version 1 alone.
  const auto bare = Make({.cn = "Bare"});
  const auto v1Root = Make({.cn = "V1", .version = 1});
  // Version 1 like the one above, but issued by the root, so subject and issuer differ and it is
  // dropped.
  const auto v1Issued = Make({.cn = "V1Issued", .issuer = &root, .version = 1});
  // PEM framing around bytes that are no certificate; such a block is kept and also counts as a
  // possible end of a chain.
  const std::string junk = "-----BEGIN CERTIFICATE-----\nMAA=\n-----END CERTIFICATE-----\n";
  const std::string all = root.pem() + notCA.pem() + noSigning.pem() + usageOnly.pem() + bare.pem() + v1Root.pem() +
                          v1Issued.pem() + junk;
  const std::string kept = AuthoritiesOnly(all);
  EXPECT_EQ(kept, root.pem() + usageOnly.pem() + v1Root.pem() + junk);

  EXPECT_TRUE(EndsAChain(root.pem()));
  EXPECT_TRUE(EndsAChain(junk));
  // Both parse and neither is self-signed. That the first one counts as an authority makes no
  // difference here.
  EXPECT_FALSE(EndsAChain(usageOnly.pem() + v1Issued.pem()));
  EXPECT_FALSE(EndsAChain(""));
}

}  // namespace
}  // namespace vantrel::adapter::probe::python
