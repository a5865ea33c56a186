/*
 * Checks how settings and variables together shape a git row. Each test writes a system file into
 * an in-memory tree, reads it through SystemSettings and compares the exact sentence or the row's
 * outcome. The chains are made on the spot and judged at a fixed instant, so the results do not
 * depend on the day or the machine. The Settings and the Environment handed to a function come
 * from the same variables, except in the last test, which needs no settings.
 */
#include <gtest/gtest.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/git/row.hpp"
#include "internal/adapter/probe/git/fixtures_test.hpp"

namespace vantrel::adapter::probe::git {
namespace {

using core::report::FileEnd;
using core::report::StoreForm;
using core::report::TrustStore;
using probe::testing::Chain3;
using probe::testing::FakeFiles;
using testing::EnvOf;
using testing::Outcome;
using testing::SystemSettings;

TEST(GitRow, VerificationOff) {
  struct Case {
    const char* name;
    std::string config;
    testing::Vars vars;
    std::string want;
  };
  // A bare sslVerify without a value reads as true, and 0 reads as false. The second case sets the
  // variable to nothing beside a setting of true, and the variable still turns verification off.
  const std::vector<Case> cases = {
      {"on by default", "", {}, ""},
      {"GIT_SSL_NO_VERIFY empty", "[http]\nsslVerify = true\n", {{"GIT_SSL_NO_VERIFY", ""}},
       "GIT_SSL_NO_VERIFY is set, so git does not verify the server's certificate at all and no store decides what it makes of the chain"},
      {"unreadable", "[http]\nsslVerify = maybe\n", {},
       "http.sslVerify is \"maybe\" at the system level, which this program does not read as true or false"},
      {"off", "[http]\nsslVerify = 0\n", {},
       "http.sslVerify is false at the system level, so git does not verify the server's certificate at all and no store decides what it makes of the chain"},
      {"on", "[http]\nsslVerify\n", {}, ""},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    files.files["/etc/gitconfig"] = c.config;
    const Environment env = EnvOf(c.vars);
    EXPECT_EQ(VerificationOff(SystemSettings(files, env), env), c.want) << c.name;
  }
}

TEST(GitRow, ConditionalSettingsOverriddenByVariables) {
  FakeFiles files;
  // Holds four things that could be reported: three settings for one address and an include under
  // a condition. The cases below take them away one by one.
  files.files["/etc/gitconfig"] =
      "[http \"https://a\"]\nsslCAInfo = /a.pem\nsslCAPath = /d\nschannelCheckRevoke = true\n"
      "[includeIf \"onbranch:x\"]\npath = /nowhere\n";
  // The included file exists but fails with an input/output error, so its settings stay unknown.
  files.failing["/nowhere"] = file::PathError{"open", "/nowhere", EIO}.AsError();
  const std::string cainfo = "/etc/gitconfig sets http.sslCAInfo for https://a only, and whether that is the address being diagnosed is not checked here";
  const std::string capath = "/etc/gitconfig sets http.sslCAPath for https://a only, and whether that is the address being diagnosed is not checked here";
  const std::string failed = "/etc/gitconfig includes \"/nowhere\" only when \"onbranch:x\" holds, and /nowhere could not be read to the end: open /nowhere: input/output error";
  struct Case {
    testing::Vars vars;
    std::string want;
  };
  // With no variables the CA file is reported first. Setting GIT_SSL_CAINFO moves the answer on to
  // the directory, and setting both, even to nothing, leaves only the failed include.
  // schannelCheckRevoke is never reported here because no backend is named.
  const std::vector<Case> cases = {
      {{}, cainfo},
      {{{"GIT_SSL_CAINFO", "/e.pem"}}, capath},
      {{{"GIT_SSL_CAINFO", ""}, {"GIT_SSL_CAPATH", ""}}, failed},
  };
  for (const Case& c : cases) {
    const Environment env = EnvOf(c.vars);
    EXPECT_EQ(Conditional(SystemSettings(files, env), env), c.want);
  }
  // The Schannel keys count only for a Schannel backend.
  files.files["/etc/gitconfig"] = "[http]\nsslBackend = schannel\n[http \"https://a\"]\nschannelCheckRevoke = true\n";
  EXPECT_EQ(Conditional(SystemSettings(files, EnvOf({})), EnvOf({})),
            "/etc/gitconfig sets http.schannelCheckRevoke for https://a only, and whether that is the address being diagnosed is not checked here");
  // The same conditional key with another backend has no effect, so nothing is reported.
  files.files["/etc/gitconfig"] = "[http]\nsslBackend = openssl\n[http \"https://a\"]\nschannelCheckRevoke = true\n";
  EXPECT_EQ(Conditional(SystemSettings(files, EnvOf({})), EnvOf({})), "");
}

TEST(GitRow, JudgedByAFile) {
  const Chain3 made;
  // The root is left out of the chain, so the outcome depends on whether the store supplies it.
  const core::trust::Chain chain = {made.leaf.der(), made.intermediate.der()};
  const std::string bundle = made.root.pem();
  struct Case {
    const char* name;
    std::string config;
    testing::Vars vars;
    std::string outcome;
    // These defaults describe a row for which no file was reached.
    std::string path = "";
    FileEnd end = FileEnd::NotKnown;
  };
  // The missing file still has its path in the row, but no file end. In the cases with a directory
  // the readable root.pem is not judged at all, so path and end keep their defaults.
  const std::vector<Case> cases = {
      {"the setting's file", "[http]\nsslCAInfo = /ca//root.pem\n", {}, "trusted", "/ca/root.pem", FileEnd::Newline},
      {"the variable's file over the setting's", "[http]\nsslCAInfo = /ca/root.pem\n", {{"GIT_SSL_CAINFO", "/ca/open.pem"}},
       "trusted", "/ca/open.pem", FileEnd::NoNewline},
      {"a file without the root", "", {{"GIT_SSL_CAINFO", "/ca/other.pem"}}, "refused: unknown_authority", "/ca/other.pem",
       FileEnd::Newline},
      {"the variable empty", "[http]\nsslCAInfo = /ca/root.pem\n", {{"GIT_SSL_CAINFO", ""}},
       "not assessed: GIT_SSL_CAINFO is set and empty, which git hands its libcurl as the name of a file, and what the library then reads was not established"},
      {"a missing file", "[http]\nsslCAInfo = /ca/none.pem\n", {},
       "not assessed: the bundle named by http.sslCAInfo could not be read: open /ca/none.pem: no such file or directory",
       "/ca/none.pem"},
      {"a folder as well", "[http]\nsslCAInfo = /ca/root.pem\nsslCAPath = /ca\n", {},
       "not assessed: http.sslCAPath names the directory /ca, which git hands its libcurl beside any CA file, and which certificates there count depends on the TLS library it was built with, which this program does not check"},
      {"a folder variable, empty", "[http]\nsslCAInfo = /ca/root.pem\n", {{"GIT_SSL_CAPATH", ""}},
       "not assessed: GIT_SSL_CAPATH is set and empty, which git hands its libcurl as the name of a directory, and what the library then reads was not established"},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    files.files["/etc/gitconfig"] = c.config;
    files.files["/ca/root.pem"] = bundle;
    files.files["/ca//root.pem"] = bundle;  // opened as named, shown cleaned
    // Cuts off the final line feed, which leaves a certificate that still reads but ends with
    // NoNewline.
    files.files["/ca/open.pem"] = bundle.substr(0, bundle.size() - 1);
    // A CA that did not issue this chain, so the file is readable and yet the chain is refused.
    files.files["/ca/other.pem"] = probe::testing::Issue("Other", nullptr, {.ca = true}).pem();
    // The platform picks the directories weighed beside the file; those of Linux are the subject
    // of the next test.
    const Environment env = EnvOf(c.vars, "windows");
    TrustStore row;
    // Starts from a form other than File, so the check below can tell whether the row was touched.
    row.StoreForm = StoreForm::System;
    JudgedByAFile(row, files.Source(), files.Files(), SystemSettings(files, env), env, chain, probe::testing::kInside);
    EXPECT_EQ(Outcome(row), c.outcome) << c.name;
    EXPECT_EQ(row.StorePath, c.path) << c.name;
    // An empty expected path means no file was reached, and then the form must still be the one
    // set above.
    EXPECT_EQ(row.StoreForm, c.path.empty() ? StoreForm::System : StoreForm::File) << c.name;
    EXPECT_EQ(row.FileEnd, c.end) << c.name;
  }
}

// On Linux the library also reads /etc/ssl/certs beside the file, and a
// certificate there that closes the chain leaves the row open.
TEST(GitRow, JudgedByAFileWeighsLinuxFolders) {
  const Chain3 made;
  FakeFiles files;
  // The named file lacks the root and the folder holds it, so the file alone would give a refusal
  // and only weighing the folder leaves the row open.
  files.files["/ca/other.pem"] = probe::testing::Issue("Other", nullptr, {.ca = true}).pem();
  files.files["/etc/ssl/certs/root.pem"] = made.root.pem();
  const Environment env = EnvOf({{"GIT_SSL_CAINFO", "/ca/other.pem"}}, "linux");
  TrustStore row;
  // Empty settings suffice, since the variable alone names the file.
  JudgedByAFile(row, files.Source(), files.Files(), Settings{}, env, {made.leaf.der(), made.intermediate.der()},
                probe::testing::kInside);
  EXPECT_EQ(Outcome(row),
            "not assessed: the file GIT_SSL_CAINFO names does not close this chain and a certificate in /etc/ssl/certs does - a git built to read that directory as well trusts it, so what this one makes of the chain is undetermined");
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
