/*
 * Runs the whole probe against live files and real child processes: first shell scripts posing as
 * python, then the interpreters installed on the machine when they are there. Folder holds the
 * scripts and certificates, WithEnvironment replaces the starter so that children see a chosen
 * environment, and AskPythons runs the probe with a fixed clock. The tests read the resulting
 * rows, so finding, asking, parsing and judging are exercised together.
 */
#include "internal/adapter/probe/python/python.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "internal/adapter/file/live.hpp"
#include "internal/adapter/probe/cert_factory_test.hpp"

namespace vantrel::adapter::probe::python {
namespace {

namespace fs = std::filesystem;
using core::report::TrustStore;

// A folder of its own for each test, gone afterwards.
class Folder {
 public:
  Folder() {
    char dir[] = "/tmp/python-probe-XXXXXX";
    // mkdtemp replaces the X's in `dir` itself and returns that same buffer, so the array must be
    // writable, and its text is copied into path_ before it goes out of scope.
    path_ = mkdtemp(dir);
  }
  ~Folder() { fs::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& text, bool executable = false) {
    const std::string p = path_ + "/" + name;
    // The name may hold folders: "exits/python" needs its parent made first, as ofstream creates
    // none.
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream(p) << text;
    if (executable) chmod(p.c_str(), 0755);
    return p;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Children get exactly `environment`, never this machine's CA variables.
Starter WithEnvironment(std::vector<std::string> environment) {
  // The list of withheld variables is ignored, since the children get nothing but `environment`; a
  // test that names such a variable there would pass it on.
  return [environment](std::vector<std::string>) -> Runner {
    return [environment](const base::Context& ctx, const std::string& exe, const std::vector<std::string>& args) {
      return Start(ctx, environment, exe, args);
    };
  };
}

std::vector<TrustStore> AskPythons(const std::vector<std::string>& pathDirs, std::vector<std::string> environment,
                                   const core::trust::Chain& chain) {
  // The clock stands still at kInside, so the verdicts on the test certificates do not change with
  // the day the test runs.
  const core::trust::Probe probe = Probe(file::LiveSource, file::LiveResolve, file::LiveAppAlias, file::LiveFiles,
                                         WithEnvironment(std::move(environment)), pathDirs, "linux", false,
                                         [] { return probe::testing::kInside; });
  auto rows = probe(base::Context::Background(), chain);
  EXPECT_TRUE(rows.has_value());
  return rows.value_or(std::vector<TrustStore>{});
}

TEST(PythonProbe, AnInterpreterThatDoesNotAnswerStillHasItsRow) {
  Folder f;
  const std::pair<std::string, std::string> scripts[] = {
      {"exits", "#!/bin/sh\nexit 1\n"},
      {"flagless", "#!/bin/sh\necho '{\"version\": \"3.9.1\", \"der\": []}'\n"},
      {"talkative", "#!/bin/sh\n/usr/bin/head -c 2000000 /dev/zero\n"},
      {"prose", "#!/bin/sh\necho 'Python 3.9.1'\n"},
  };
  std::vector<std::string> dirs;
  for (const auto& [dir, script] : scripts) {
    f.Write(dir + "/python", script, true);
    dirs.push_back(f.Path() + "/" + dir);
  }
  // No variable is handed to the scripts, PATH included; "talkative" names head by its full path
  // and needs no lookup.
  const std::vector<TrustStore> rows = AskPythons(dirs, {}, {probe::testing::Make({.cn = "leaf"}).der()});
  ASSERT_EQ(rows.size(), 4u);
  // In the order of `scripts`, matched by index. "flagless" sends valid JSON without a "flags"
  // key, while "prose" fails at its first byte, the P of Python.
  const std::string want[] = {
      "python exited with 1 when asked for its certificate list",
      "python's answer was not the JSON this program asked for: the version or the verification flags are missing",
      "python answered with more than this program keeps, so the list it sent is incomplete",
      "python's answer was not the JSON this program asked for: it is not valid JSON at byte 1",
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Instance, dirs[i] + "/python");
    // Only the first python is the command a prompt starts.
    const std::vector<std::string> selected = i == 0 ? std::vector<std::string>{"PATH", "python"} : std::vector<std::string>{"PATH"};
    EXPECT_EQ(rows[i].SelectedBy, selected);
    EXPECT_FALSE(rows[i].TrustsPresentedChain.has_value());
    EXPECT_EQ(rows[i].NotAssessed, want[i]);
  }
}

// The interpreters of this machine, asked for real: pyenv's 3.13 checks
// chains strictly (flags 0x88020), Debian's 3.11 does not (0x8000).
TEST(PythonProbe, RealInterpretersJudgedByTheirOwnFlags) {
  const std::string pyenv = "/root/.pyenv/versions/3.13.0/bin";
  if (!fs::exists(pyenv + "/python3") || !fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no pyenv 3.13 or Debian python3";
  using probe::testing::AuthorityExtensions;
  const auto root = probe::testing::Make({.cn = "Root", .extensions = AuthorityExtensions(true)});
  // Basic constraints not marked critical: strict checking refuses this certificate and the looser
  // rules accept it, so one chain tells the two interpreters apart.
  const auto inter = probe::testing::Make({.cn = "Inter", .issuer = &root, .extensions = AuthorityExtensions(false, "CA:TRUE")});
  const auto leaf = probe::testing::Make({.cn = "leaf.test", .issuer = &inter, .extensions = probe::testing::ServerExtensions()});
  Folder f;
  const std::string bundle = f.Write("root.pem", root.pem());
  // Left empty and named by SSL_CERT_DIR, so the system's own hashed directory is not consulted
  // and the root in the bundle is the single anchor.
  fs::create_directories(f.Path() + "/certs");
  // Python 2.7 refuses the isolated mode the script runs in.
  const std::string old = "/root/.pyenv/versions/2.7.18/bin";
  const std::vector<TrustStore> rows = AskPythons({pyenv, "/usr/bin", old}, {"SSL_CERT_FILE=" + bundle, "SSL_CERT_DIR=" + f.Path() + "/certs"},
                                           {leaf.der(), inter.der()});
  // The third folder may be missing, so two rows are the least to expect.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_TRUE(rows[0].Instance.starts_with(pyenv)) << rows[0].Instance;
  EXPECT_EQ(rows[0].StorePath, bundle);
  // Compared as an optional: a row without a verdict fails here instead of passing as a refusal.
  EXPECT_EQ(rows[0].TrustsPresentedChain, false) << rows[0].NotAssessed;
  EXPECT_EQ(rows[0].TrustFailure, core::report::TrustFailure::NonconformingCertificate);
  EXPECT_EQ(rows[0].RefusalDetail,
            "the intermediate CN=Inter is a certificate authority whose basic constraints are not marked critical, which OpenSSL's strict checking refuses");
  const auto debian = std::find_if(rows.begin(), rows.end(), [](const TrustStore& r) { return r.Instance == "/usr/bin/python3"; });
  ASSERT_NE(debian, rows.end());
  EXPECT_EQ(debian->TrustsPresentedChain, true) << debian->NotAssessed;
  EXPECT_EQ(debian->TrustAnchorCount, 1);
  const auto two = std::find_if(rows.begin(), rows.end(), [&](const TrustStore& r) { return r.Instance.starts_with(old); });
  if (fs::exists(old + "/python")) {
    ASSERT_NE(two, rows.end());
    EXPECT_EQ(two->NotAssessed, "python exited with 2 when asked for its certificate list");
  }
}

}  // namespace
}  // namespace vantrel::adapter::probe::python
