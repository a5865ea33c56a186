/*
 * Tests the curl probe and its backend and configuration helpers against a pretend machine, where
 * files, environment and --version answers are plain fields and no program is run. A test changes
 * those fields, asks for the rows and compares their verdicts and sentences word for word. Each
 * question builds a new probe, so changes pile up within a test and later expectations depend on
 * the earlier edits. An empty TrustsPresentedChain means no verdict was reached, which differs
 * from a verdict of false.
 */
#include "internal/adapter/probe/curl/curl.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/curl/backend.hpp"
#include "internal/adapter/probe/curl/config.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe::curl {
namespace {

using core::report::FileEnd;
using core::report::StoreForm;
using core::report::TrustStore;
using probe::testing::Chain3;
using probe::testing::FakeFiles;

// Carries a second line so that cutting the output at the first line feed is exercised.
constexpr const char* kOpenSSL =
    "curl 8.5.0 (x86_64-pc-linux-gnu) libcurl/8.5.0 OpenSSL/3.0.11 zlib/1.2.13\nRelease-Date: x\n";

// The default machine is a Debian with one OpenSSL curl in /usr/bin, no variables set and no CA
// file, so a test adds just what its case needs.
struct Machine {
  Chain3 made;
  FakeFiles fs;
  Environment env;
  std::map<std::string, base::Result<Output>> versions;  // by executable
  // The names given to the last RunnerWithout call, kept so that a test can check them.
  std::vector<std::string> withheld;
  // Initialised from `made`, so it must stay declared after it. It holds encoded copies, leaf
  // first and without the root, and a later change to a certificate does not show here until the
  // chain is assigned again.
  core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};

  Machine() {
    fs.files["/usr/bin/curl"] = "ELF";
    fs.files["/etc/os-release"] = "ID=debian\n";
    env.Platform = "linux";
    versions.emplace("/usr/bin/curl", Output{kOpenSSL, "", 0, false});
  }

  std::vector<TrustStore> Ask(std::vector<std::string> path = {"/usr/bin"}) {
    // Stands in for starting a process: it records the withheld names and returns a runner that
    // answers from `versions`. The captured `this` stays valid because the probe does not outlive
    // Ask.
    RunnerWithout without = [this](std::vector<std::string> names) -> Runner {
      withheld = names;
      return [this](const base::Context&, const std::string& exe,
                    const std::vector<std::string>& args) {
        EXPECT_EQ(args, std::vector<std::string>{"--version"});
        // An executable without an entry gives a failed run, the same kind of result as a program
        // that could not be started.
        auto it = versions.find(exe);
        return it != versions.end()
                   ? it->second
                   : base::Result<Output>(base::Fail(base::Error::New("no such curl")));
      };
    };
    // Resolves each path to itself, so the pretend machine has no symbolic links.
    file::Resolve same = [](const std::string& p) -> base::Result<std::string> { return p; };
    auto probe = Probe(fs.Source(), same, fs.Files(), without, path, env,
                       [] { return probe::testing::kInside; });
    auto rows = probe(base::Context::Background(), chain);
    EXPECT_TRUE(rows);
    return *rows;
  }

  TrustStore One() {
    auto rows = Ask();
    EXPECT_EQ(rows.size(), 1u);
    // EXPECT_EQ does not end the function, so an empty list must give a blank row here; front() on
    // it would be undefined.
    return rows.empty() ? TrustStore{} : rows.front();
  }
};

TEST(CurlProbe, NoCurlOnPathNoRow) {
  Machine m;
  // The only curl sits in /usr/bin, which neither of these folders is; the second call covers a
  // PATH without folders.
  EXPECT_TRUE(m.Ask({"/opt/bin", "/usr/local/bin"}).empty());
  EXPECT_TRUE(m.Ask({}).empty());
}

TEST(CurlProbe, RowShapeAndWithheldVariables) {
  Machine m;
  m.fs.files["/usr/local/bin/curl"] = "ELF";
  m.versions.emplace("/usr/local/bin/curl", Output{"curl 8 GnuTLS\n", "", 0, false});
  auto rows = m.Ask({"/usr/local/bin", "/usr/bin"});
  ASSERT_EQ(rows.size(), 2u);
  // Rows follow the order of the folders on PATH, so the curl a shell would start comes first.
  EXPECT_EQ(rows[0].Instance, "/usr/local/bin/curl");
  EXPECT_EQ(rows[1].Instance, "/usr/bin/curl");
  for (const TrustStore& row : rows) {
    EXPECT_EQ(row.Runtime, "curl");
    EXPECT_EQ(row.SelectedBy, std::vector<std::string>{"PATH"});
  }
  // Checked in this exact order. SSLKEYLOGFILE names a file TLS libraries write session keys to,
  // and OPENSSL_CONF a configuration OpenSSL loads, so a child started just for its version does
  // without both.
  EXPECT_EQ(m.withheld, (std::vector<std::string>{"SSLKEYLOGFILE", "OPENSSL_CONF"}));
}

TEST(CurlBackend, FirstLineOutsideParentheses) {
  struct Case {
    std::string line;
    std::optional<std::string> want;
  } cases[] = {
      {"curl 8.4.0 (x86_64-pc-win32) libcurl/8.4.0 Schannel zlib/1.3", "schannel"},
      {"curl 8.4.0 libcurl/8.4.0 OpenSSL/3.1.4 (Schannel)", "openssl"},
      {"curl 8.4.0 libcurl/8.4.0 GnuTLS/3.8 OpenSSL/3.1.4", "openssl"},
      {"curl 7 libcurl (OpenSSL (nested) still) rustls-ffi/0.10", "rustls"},
      {"curl 7 ) OpenSSL", "openssl"},
      {"curl 7 libcurl/7 openssl/3", std::nullopt},
      {"curl 7 (OpenSSL", std::nullopt},
  };
  // In the nested case the first closing parenthesis only brings the depth from 2 to 1, so "still"
  // is dropped too and rustls is the one name left. Lower-case "openssl" gives none because the
  // search is exact in case, and the unclosed parenthesis hides everything after it.
  for (const Case& c : cases) EXPECT_EQ(BackendIn(c.line), c.want) << c.line;
  // The depth goes 1, 2, 1, 0 up to the "d)", so "e" is kept; the next ")" finds depth 0 and is
  // kept as well, and the last "(" opens a part with nothing in it.
  EXPECT_EQ(WithoutBracketed("a(b(c)d)e)f("), "ae)f");
}

TEST(CurlProbe, BackendSentences) {
  struct Case {
    const char* name;
    base::Result<Output> version;
    std::string backend, sentence;
  } cases[] = {
      {"runner failed",
       base::Fail(base::Error::New(
           "/usr/bin/curl was stopped before it answered: context deadline exceeded")),
       "",
       "the backend could not be established: /usr/bin/curl was stopped before it answered: context deadline exceeded"},
      {"exit 1", Output{kOpenSSL, "", 1, false}, "",
       "the backend could not be established: curl did not report its version"},
      {"unknown", Output{"curl 8 libcurl/8 SomeTLS/1\n", "", 0, false}, "",
       "this build reports a TLS backend this program does not recognise, so which store it reads is undetermined"},
      {"nss", Output{"curl 7.76 libcurl NSS/3.6\n", "", 0, false}, "nss",
       "this build uses nss, which curl removed in 8.3.0, and which store it reads was not established"},
      {"gnutls", Output{"curl 8 libcurl GnuTLS/3.7.9\n", "", 0, false}, "gnutls",
       "this build uses gnutls, which reads the CA file curl hands it - the one CURL_CA_BUNDLE, SSL_CERT_FILE or SSL_CERT_DIR names, or its build-time default - and how gnutls judges a chain against that file was not measured"},
  };
  // The "exit 1" case carries a perfectly good OpenSSL line, which shows that the exit code is
  // looked at before the output.
  for (const Case& c : cases) {
    Machine m;
    // The constructor already holds an entry for this path, and emplace would leave that one in
    // place.
    m.versions.insert_or_assign("/usr/bin/curl", c.version);
    TrustStore row = m.One();
    EXPECT_EQ(row.Backend, c.backend) << c.name;
    EXPECT_EQ(row.NotAssessed, c.sentence) << c.name;
    EXPECT_EQ(row.StoreForm, StoreForm::System) << c.name;
    // False because the optional is empty: a backend that is not judged must not be reported as
    // distrusting the chain.
    EXPECT_FALSE(row.TrustsPresentedChain) << c.name;
  }
}

TEST(CurlConfig, Candidates) {
  Environment env;
  // CURL_HOME and XDG_CONFIG_HOME are left out, so the places built on them give no paths in the
  // first two comparisons.
  env.Homes = {{"HOME", "/home/u"}, {"USERPROFILE", "/users/u"}, {"APPDATA", "/users/u/AppData"}};
  env.Account = "/home/acct";
  EXPECT_EQ(ConfigCandidates(OtherConfigOrder(), env, "/usr/bin/curl"),
            (std::vector<std::string>{"/home/u/.curlrc", "/home/u/.config/curlrc",
                                      "/home/acct/.curlrc"}));
  // Four folders give two names each, HOME/.config gives one curlrc and the binary's folder two
  // more, eleven in all. The account folder is absent because only the other order uses it.
  EXPECT_EQ(ConfigCandidates(WindowsConfigOrder(), env, "/opt/curl/bin/curl"),
            (std::vector<std::string>{
                "/home/u/.curlrc", "/home/u/_curlrc", "/users/u/.curlrc", "/users/u/_curlrc",
                "/users/u/AppData/.curlrc", "/users/u/AppData/_curlrc",
                "/users/u/Application Data/.curlrc", "/users/u/Application Data/_curlrc",
                "/home/u/.config/curlrc", "/opt/curl/bin/.curlrc", "/opt/curl/bin/_curlrc"}));
  // After the XDG curlrc, later places offer only ".curlrc" and the .config
  // places nothing.
  env.Homes["XDG_CONFIG_HOME"] = "/xdg";
  // CURL_HOME stands before XDG_CONFIG_HOME in the order, so it still offers "_curlrc"; the
  // folders after the XDG one have lost it.
  env.Homes["CURL_HOME"] = "/ch";
  EXPECT_EQ(
      ConfigCandidates(WindowsConfigOrder(), env, "/b/curl"),
      (std::vector<std::string>{"/ch/.curlrc", "/ch/_curlrc", "/xdg/curlrc", "/home/u/.curlrc",
                                "/users/u/.curlrc", "/users/u/AppData/.curlrc",
                                "/users/u/Application Data/.curlrc", "/b/.curlrc", "/b/_curlrc"}));
  // On Linux XDG_CONFIG_HOME holds a .curlrc, and no .config folder is
  // tried once it is set; without it the first .config place is.
  EXPECT_EQ(ConfigCandidates(OtherConfigOrder(), env, "/usr/bin/curl"),
            (std::vector<std::string>{"/ch/.curlrc", "/xdg/.curlrc", "/home/u/.curlrc", "/home/acct/.curlrc"}));
  // With the XDG place gone, CURL_HOME/.config is the first curlrc place in use, and having used
  // it shuts out HOME/.config.
  env.Homes.erase("XDG_CONFIG_HOME");
  EXPECT_EQ(ConfigCandidates(OtherConfigOrder(), env, "/usr/bin/curl"),
            (std::vector<std::string>{"/ch/.curlrc", "/home/u/.curlrc", "/ch/.config/curlrc", "/home/acct/.curlrc"}));
}

TEST(CurlProbe, ConfigurationFileStopsTheJudgement) {
  Machine m;
  m.env.Homes = {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/xdg"}};
  m.env.CABundle = "/ca.pem";
  m.fs.files["/ca.pem"] = m.made.root.pem();
  m.fs.files["/xdg/curlrc"] = "";  // curl on Linux never reads this one
  // Establishes that the bundle alone gives a verdict, so the refusals below can only come from
  // the configuration files.
  EXPECT_EQ(m.One().TrustsPresentedChain, std::optional<bool>(true));
  m.fs.files["/xdg/.curlrc"] = "";  // empty still counts
  TrustStore row = m.One();
  EXPECT_EQ(row.NotAssessed,
            "curl reads the configuration file /xdg/.curlrc on every run, and a line in it can name a CA file or switch a certificate check off - this program does not read it");
  EXPECT_FALSE(row.TrustsPresentedChain);

  m.fs.failing["/home/u/.curlrc"] = file::RemotePath{"/home/u/.curlrc", "//server/share"}.AsError();
  // The XDG place comes before HOME, so its file has to go before the search can reach the remote
  // path.
  m.fs.files.erase("/xdg/.curlrc");
  EXPECT_EQ(m.One().NotAssessed,
            "curl would look for its configuration file at /home/u/.curlrc, which is not on this machine, so whether one waits there was not read");
}

TEST(CurlProbe, TheNamedBundleIsJudged) {
  Machine m;
  m.env.CABundle = "/ca.pem";
  m.env.CertFile = "/other.pem";
  m.fs.files["/ca.pem"] = m.made.root.pem();
  // Empty on purpose: the expected path and the single anchor show that CURL_CA_BUNDLE wins over
  // SSL_CERT_FILE when both are set.
  m.fs.files["/other.pem"] = "";
  TrustStore row = m.One();
  EXPECT_EQ(row.Backend, "openssl");
  EXPECT_EQ(row.StoreForm, StoreForm::File);
  EXPECT_EQ(row.StorePath, "/ca.pem");
  EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(true)) << row.NotAssessed;
  EXPECT_EQ(row.TrustAnchorCount, 1);
  EXPECT_EQ(row.FileEnd, FileEnd::Newline);

  // SSL_CERT_FILE alone, without a final line feed.
  m.env.CABundle.clear();
  std::string pem = m.made.root.pem();
  // PEM output ends with a line feed, so dropping one character leaves the certificate intact and
  // changes only the file's end.
  m.fs.files["/other.pem"] = pem.substr(0, pem.size() - 1);
  row = m.One();
  EXPECT_EQ(row.StorePath, "/other.pem");
  EXPECT_EQ(row.FileEnd, FileEnd::NoNewline);
  EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(true));

  // The variable still names the file, so the row keeps the File form and explains the failed read
  // instead of falling back to a default.
  m.fs.files.erase("/other.pem");
  row = m.One();
  EXPECT_EQ(row.StoreForm, StoreForm::File);
  EXPECT_EQ(row.NotAssessed,
            "the bundle named by SSL_CERT_FILE could not be read: open /other.pem: no such file or directory");
}

TEST(CurlProbe, AHashedDirectoryClosingTheChainLeavesItUndetermined) {
  Machine m;
  // Not related to the presented chain, so the named file holds an anchor but cannot close it. The
  // root that can is placed only in the hashed directory.
  probe::testing::Issued other = probe::testing::Issue("Other Root", nullptr, {.ca = true});
  m.env.CABundle = "/ca.pem";
  m.fs.files["/ca.pem"] = other.pem();
  m.fs.files["/etc/ssl/certs/0123abcd.0"] = m.made.root.pem();
  TrustStore row = m.One();
  EXPECT_FALSE(row.TrustsPresentedChain);
  EXPECT_EQ(row.NotAssessed,
            "the file CURL_CA_BUNDLE names does not close this chain and a certificate in /etc/ssl/certs does - a curl built to read that directory as well trusts it, so what this one makes of the chain is undetermined");
}

TEST(CurlProbe, WithoutACAVariable) {
  const std::string base =
      "this build reads a CA file and none of CURL_CA_BUNDLE, SSL_CERT_FILE and SSL_CERT_DIR is set, so the bundle it reads is its build-time default";
  Machine m;
  // dpkg keeps the paths a package installed in such a list, so this marks /usr/bin/curl as
  // belonging to the distribution's curl package.
  m.fs.files["/var/lib/dpkg/info/curl.list"] = "/usr/bin/curl\n";
  m.fs.files["/etc/ssl/certs/ca-certificates.crt"] = m.made.root.pem();
  TrustStore row = m.One();
  ASSERT_TRUE(row.DefersTo);
  EXPECT_EQ(row.DefersTo->Runtime, "system-store");
  EXPECT_EQ(row.DefersTo->Instance, "debian");
  EXPECT_EQ(row.StoreForm, StoreForm::System);

  // Only the distribution changes; the package list and the bundle from above are still there, and
  // the row no longer defers.
  m.fs.files["/etc/os-release"] = "ID=arch\n";
  EXPECT_EQ(m.One().NotAssessed,
            base +
                " - which file that is, this program knows only for the packages of almalinux, alpine, centos, debian, fedora, rhel, rocky and ubuntu, and this distribution is \"arch\"");

  // Off Linux no distribution is mentioned, so the sentence ends after its common part.
  m.env.Platform = "darwin";
  EXPECT_EQ(m.One().NotAssessed, base);
  m.env.Platform = "windows";
  EXPECT_TRUE(m.One().NotAssessed.starts_with(
      "this build reads a CA file and none of CURL_CA_BUNDLE, SSL_CERT_FILE and SSL_CERT_DIR is set, so it reads a curl-ca-bundle.crt it finds"));

  m.env.Platform = "linux";
  m.env.CertDir = "/certs";
  m.env.CertFile = "/file.pem";
  // SSL_CERT_FILE is set as well and names a file that does not exist, yet the sentence is about
  // the directory, so the directory is what settles this row.
  EXPECT_EQ(m.One().NotAssessed,
            "SSL_CERT_DIR names the directory /certs, which this build reads beside its CA file, and whether a certificate there counts depends on its hashed file name, which this program does not check");
}

TEST(CurlProbe, SchannelJudgesByThisAccount) {
  Machine m;
  m.versions.insert_or_assign(
      "/usr/bin/curl",
      Output{"curl 8.4.0 (x86_64-pc-win32) libcurl/8.4.0 Schannel\n", "", 0, false});
  TrustStore row = m.One();
  EXPECT_EQ(row.Backend, "schannel");
  ASSERT_TRUE(row.DefersTo);
  EXPECT_EQ(row.DefersTo->Instance, "CurrentUser");
  // A real verdict of false this time, not an empty optional: the made leaf has no extensions, so
  // it names nowhere to check revocation.
  EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(false));
  EXPECT_EQ(row.TrustFailure, core::report::TrustFailure::NoRevocationInfo);

  // A leaf naming where to check revocation defers without a verdict.
  probe::testing::AddExtension(m.made.leaf.cert.get(), m.made.intermediate.cert.get(),
                               NID_info_access, "OCSP;URI:http://ocsp.test/");
  // The new extension invalidated the old signature, so the intermediate signs again. The chain
  // below is then encoded anew, since it still held the bytes from before the change.
  X509_sign(m.made.leaf.cert.get(), m.made.intermediate.key.get(), EVP_sha256());
  m.chain = {m.made.leaf.der(), m.made.intermediate.der()};
  row = m.One();
  EXPECT_EQ(row.NotAssessed, "this build uses schannel, which judges by system-store CurrentUser");
  EXPECT_FALSE(row.TrustsPresentedChain);
  ASSERT_TRUE(row.DefersTo);

  // These bytes are not a certificate. The sentence ends with the parser's own message, so only
  // its beginning is compared.
  m.chain = {{0x30, 0x03, 0x02, 0x01, 0x01}};
  EXPECT_TRUE(m.One().NotAssessed.starts_with(
      "the server's certificate could not be read to see whether it names a revocation address: "));
  m.chain = {};
  EXPECT_EQ(m.One().NotAssessed,
            "no chain was presented, so there was nothing for this build to judge");

  // Its configuration file is looked for the Windows way, beside the binary too.
  m.fs.files["/usr/bin/_curlrc"] = "insecure\n";
  // The platform is still "linux", so it is the Schannel backend that selects the Windows order.
  // No home variables are set, which leaves the two names beside the binary. The chain is still
  // empty too, so the configuration file is reported ahead of the missing chain.
  EXPECT_EQ(m.One().NotAssessed,
            "curl reads the configuration file /usr/bin/_curlrc on every run, and a line in it can name a CA file or switch a certificate check off - this program does not read it");
}

}  // namespace
}  // namespace vantrel::adapter::probe::curl
