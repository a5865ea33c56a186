#include <gtest/gtest.h>

#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/git/probe.hpp"
#include "internal/adapter/probe/git/row.hpp"
#include "internal/adapter/probe/git/fixtures_test.hpp"

namespace vantrel::adapter::probe::git {
namespace {

using core::report::TrustStore;
using probe::testing::Chain3;
using probe::testing::FakeFiles;
using testing::EnvOf;
using testing::Outcome;

// A Debian machine whose own git reads the platform's bundle.
FakeFiles Debian() {
  FakeFiles files;
  files.files = {{"/etc/os-release", "ID=debian\n"},
                 {"/var/lib/dpkg/info/git.list", "/usr/bin/git\n"},
                 {"/etc/ssl/certs/ca-certificates.crt", "\n"},
                 {"/usr/bin/git", "git"}};
  return files;
}

Ports PortsOver(const FakeFiles& files) {
  return Ports{files.Source(), [](const std::string& p) -> base::Result<std::string> { return p; },
               [](const base::Context&, const std::string&, const std::vector<std::string>&) -> base::Result<Output> {
                 return base::Fail(base::Error::New("nothing is started here"));
               }};
}

TEST(GitRow, TheFirstStepThatDecides) {
  const Chain3 made;
  const core::trust::Chain chain = {made.leaf.der(), made.intermediate.der()};
  const std::string include = "[includeIf \"gitdir:/w/\"]\npath = /w.cfg\n";
  const std::string when = "/etc/gitconfig includes \"/w.cfg\" only when \"gitdir:/w/\" holds, and ";
  struct Case {
    const char* name;
    std::string config;
    testing::Vars vars;
    std::string platform;
    std::string outcome;
    std::string backend = "";
  };
  const std::vector<Case> cases = {
      {"configuration unreadable", "[http\n", {}, "linux",
       "not assessed: this install's configuration could not be read in full, so what it points at is unknown: line 1 of /etc/gitconfig is not configuration git can read, and git stops there"},
      {"a conditional CA file", include, {}, "linux",
       "not assessed: " + when + "/w.cfg sets http.sslCAInfo there"},
      {"a conditional CA file under a variable", include, {{"GIT_SSL_CAINFO", "/root.pem"}}, "linux", "trusted"},
      {"verification off outranks conditions", include, {{"GIT_SSL_NO_VERIFY", ""}}, "linux",
       "not assessed: GIT_SSL_NO_VERIFY is set, so git does not verify the server's certificate at all and no store decides what it makes of the chain"},
      {"a Schannel key git stops on, whatever the backend",
       "[http]\nsslBackend = openssl\nsslVerify = false\nschannelUseSSLCAInfo = perhaps\n", {}, "linux",
       "not assessed: http.schannelUseSSLCAInfo is \"perhaps\" at the system level, and git stops on a value it cannot read",
       "openssl"},
      {"verification off", "[http]\nsslVerify = no\n", {}, "linux",
       "not assessed: http.sslVerify is false at the system level, so git does not verify the server's certificate at all and no store decides what it makes of the chain"},
      {"openssl with a file", "[http]\nsslBackend = openssl\nsslCAInfo = /root.pem\n", {}, "windows", "trusted", "openssl"},
      {"openssl without", "[http]\nsslBackend = openssl\n", {}, "linux",
       "not assessed: git is set to use openssl and neither http.sslCAInfo nor GIT_SSL_CAINFO names a file, so the bundle it would read is its build-time default",
       "openssl"},
      {"a backend in other letters", "[http]\nsslBackend = OpenSSL\n", {}, "linux",
       "not assessed: http.sslBackend is \"OpenSSL\" at the system level, which this program does not know how to follow",
       "OpenSSL"},
      {"an empty backend", "[http]\nsslBackend =\n", {}, "linux",
       "not assessed: http.sslBackend is \"\" at the system level, which this program does not know how to follow"},
      {"schannel off Windows", "[http]\nsslBackend = schannel\n", {}, "linux",
       "not assessed: http.sslBackend is schannel at the system level, a backend libcurl has only on Windows, so git stops before it connects",
       "schannel"},
      {"no backend elsewhere", "", {{"GIT_SSL_CAINFO", "/root.pem"}}, "windows",
       "not assessed: git names no http.sslBackend, so it uses the one libcurl was built with, and the store that build reads is compiled into it"},
      {"no backend, a file named, on Linux", "", {{"GIT_SSL_CAINFO", "/root.pem"}}, "linux", "trusted"},
      {"no backend, nothing named, on Linux", "", {}, "linux",
       "not assessed: this is debian's own build, and it reads the bundle system-store debian judges"},
  };
  const Install git{"/usr/bin/git", true, "/usr/bin", "/etc/gitconfig", "x64"};
  for (const Case& c : cases) {
    FakeFiles files = Debian();
    files.files["/etc/gitconfig"] = c.config;
    files.files["/w.cfg"] = "[http]\nsslCAInfo = /other.pem\n";
    files.files["/root.pem"] = made.root.pem();
    const Environment env = EnvOf(c.vars, c.platform);
    const TrustStore row = StoreFor(base::Context::Background(), PortsOver(files), files.Files(), git,
                                    ReadSettings(files.Source(), git.SystemConfig, env), env, chain,
                                    probe::testing::kInside);
    EXPECT_EQ(Outcome(row), c.outcome) << c.name;
    EXPECT_EQ(row.Runtime, "git") << c.name;
    EXPECT_EQ(row.Instance, "/usr/bin/git") << c.name;
    EXPECT_EQ(row.Architecture, "x64") << c.name;
    EXPECT_EQ(row.Backend, c.backend) << c.name;
    const bool deferring = std::string_view(c.name) == "no backend, nothing named, on Linux";
    EXPECT_EQ(row.DefersTo.has_value(), deferring) << c.name;
  }
}

TEST(GitProbe, OneRowPerInstallInTheOrderFound) {
  FakeFiles files = Debian();
  files.files["/usr/local/etc/gitconfig"] = "[http]\nsslVerify = off\n";
  const Environment env = EnvOf({{"GIT_CONFIG_GLOBAL", ""}});
  const core::trust::Probe probe =
      Probe(files.Source(), [](const std::string& p) -> base::Result<std::string> { return p; }, files.Files(),
            PortsOver(files).Run, {"/usr/bin", "/usr/local/bin"}, env, [] { return probe::testing::kInside; });
  const auto rows = probe(base::Context::Background(), {});
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].Instance, "/usr/bin/git");
  EXPECT_EQ((*rows)[0].SelectedBy, std::vector<std::string>{"PATH"});
  ASSERT_TRUE((*rows)[0].DefersTo);
  EXPECT_EQ((*rows)[1].Instance, "/usr/local");
  EXPECT_EQ((*rows)[1].SelectedBy, std::vector<std::string>{"PATH"}) << "a PATH folder lies inside it";
  EXPECT_EQ((*rows)[1].NotAssessed,
            "http.sslVerify is false at the system level, so git does not verify the server's certificate at all and no store decides what it makes of the chain");

  const FakeFiles empty;
  const core::trust::Probe none = Probe(empty.Source(), {}, {}, {}, {"/usr/bin"}, env, [] { return probe::testing::kInside; });
  const auto nothing = none(base::Context::Background(), {});
  ASSERT_TRUE(nothing);
  EXPECT_TRUE(nothing->empty());
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
