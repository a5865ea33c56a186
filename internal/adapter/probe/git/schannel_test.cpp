/*
 * Tests the Schannel path at three levels: SchannelReads on bare bundles, SchannelRow on a whole
 * installation, and SchannelKeyUnread on single settings. The bundles come from a chain made
 * afresh in each test, so expected texts are put together from its PEM and not written out. The
 * row and key tests pass their configuration through fake files and SystemSettings, which is why
 * the sentences they expect name the system level.
 */
#include <gtest/gtest.h>

#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/git/row.hpp"
#include "internal/adapter/probe/git/fixtures_test.hpp"

namespace vantrel::adapter::probe::git {
namespace {

using core::report::StoreForm;
using core::report::TrustStore;
using probe::testing::Chain3;
using probe::testing::FakeFiles;
using testing::EnvOf;
using testing::Outcome;
using testing::SystemSettings;

constexpr std::string_view kNoCertificate =
    "holds no certificate git on Schannel reads - it reads PEM certificate blocks only, and stops at a begin line with no line break after it";

TEST(GitSchannel, ReadsWhatGitOnSchannelLoads) {
  const Chain3 made;
  const std::string root = made.root.pem(), inter = made.intermediate.pem();
  std::string crlf;
  // Each line feed becomes two bytes, giving the same certificate with the other kind of line
  // break.
  for (char c : root) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The markers and line breaks are in order, so the scan takes this block and the refusal has to
  // come from CertificateIn.
  const std::string broken = "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";
  struct Case {
    const char* name;
    std::string bundle;
    std::string text;
    std::string refusal;
  };
  // In the two-byte row the last two bytes fall after the END marker and are left out, and the
  // single line feed SchannelReads adds takes their place; the breaks inside the block stay as
  // they were. In the rows with no END and with a block that is no certificate, a good root comes
  // first, yet the text must be empty because a refusal discards what was loaded.
  const std::vector<Case> cases = {
      {"two blocks and text between", "# one\n" + root + "junk\n" + inter, root + inter, ""},
      {"line breaks of two bytes", crlf, crlf.substr(0, crlf.size() - 2) + "\n", ""},
      {"a BEGIN line ending the file", root + "-----BEGIN CERTIFICATE-----", root, ""},
      {"a BEGIN line with more on it stops the loading", "-----BEGIN CERTIFICATE----- x\n" + root, "", ""},
      {"no END", root + "-----BEGIN CERTIFICATE-----\nAAAA\n", "",
       "has a BEGIN CERTIFICATE line with no END CERTIFICATE line after it, and git on Schannel stops every connection over such a file"},
      {"a block that is no certificate", root + broken, "", ""},
      {"nothing", "", "", ""},
  };
  for (const Case& c : cases) {
    const SchannelLoad got = SchannelReads(c.bundle);
    EXPECT_EQ(got.text, c.text) << c.name;
    // This refusal carries the parser's own message in the middle, so just its two ends are
    // checked and the refusal field of the row is not used.
    if (std::string_view(c.name) == "a block that is no certificate") {
      EXPECT_TRUE(got.refusal.starts_with("holds a certificate this program could not read (")) << got.refusal;
      EXPECT_TRUE(got.refusal.ends_with("), and git on Schannel stops every connection when Windows cannot read one either, so whether it can use this file was not established"))
          << got.refusal;
    } else {
      EXPECT_EQ(got.refusal, c.refusal) << c.name;
    }
  }
  // Called directly to tell a block that does not decode from one that decodes but does not parse.
  EXPECT_EQ(CertificateIn("-----BEGIN CERTIFICATE-----\n!!\n-----END CERTIFICATE-----").Message(), "not a PEM block");
}

TEST(GitSchannel, SizeCeiling) {
  const Chain3 made;
  const std::string root = made.root.pem();
  // The padding brings the bundle to exactly 1048576 bytes. It lies after the END marker, so the
  // loaded text is still the root alone, and one byte more crosses the limit.
  std::string exact = root + std::string(1048576 - root.size(), '\n');
  EXPECT_EQ(SchannelReads(exact).text, root);
  EXPECT_EQ(SchannelReads(exact + "\n").refusal,
            "holds 1048577 bytes, and git on Schannel stops every connection when its CA file is larger than 1048576 bytes");
}

TEST(GitSchannel, Row) {
  const Chain3 made;
  // The chain is presented without its root, so trust depends on whether the bundle supplies it.
  const core::trust::Chain chain = {made.leaf.der(), made.intermediate.der()};
  // The text ends inside the [http] section with a line feed, which lets a row append another key
  // of that section.
  const std::string useFile = "[http]\nsslBackend = schannel\nsslCAInfo = /ca.pem\nschannelUseSSLCAInfo = true\n";
  struct Case {
    const char* name;
    std::string platform;
    std::string config;
    std::string bundle;
    std::string outcome;
    StoreForm form;
  };
  // The bundle cut to 10 bytes ends before the 27-byte BEGIN marker is complete, so no block is
  // found and the outcome is the same as for a lone BEGIN line. The two strict revocation rows
  // differ in the bundle alone: with the right root the trust is withdrawn, with an unrelated one
  // the refusal stays as Verify gave it.
  const std::vector<Case> cases = {
      {"not on Windows", "linux", useFile, made.root.pem(),
       "not assessed: http.sslBackend is schannel at the system level, a backend libcurl has only on Windows, so git stops before it connects",
       StoreForm::System},
      {"the platform store", "windows", "[http]\nsslBackend = schannel\nsslCAInfo = /ca.pem\n", made.root.pem(),
       "not assessed: this install is configured to use the platform store, which the system-store probe answers",
       StoreForm::System},
      {"the file, trusting", "windows", useFile, made.root.pem(), "trusted", StoreForm::File},
      {"the file, without the root", "windows", useFile, made.intermediate.pem().substr(0, 10), 
       "not assessed: the bundle named by http.sslCAInfo " + std::string(kNoCertificate), StoreForm::File},
      {"only a BEGIN line", "windows", useFile, "-----BEGIN CERTIFICATE-----",
       "not assessed: the bundle named by http.sslCAInfo " + std::string(kNoCertificate), StoreForm::File},
      {"strict revocation withdraws trust", "windows", useFile + "schannelCheckRevoke = true\n", made.root.pem(),
       "not assessed: http.schannelCheckRevoke is true at the system level, so git also refuses a chain unless every certificate below the root names a revocation list or responder that answers, and this program does not ask one",
       StoreForm::File},
      {"strict revocation leaves a refusal", "windows", useFile + "schannelCheckRevoke = true\n",
       probe::testing::Issue("Other", nullptr, {.ca = true}).pem(), "refused: unknown_authority", StoreForm::File},
      {"best effort", "windows", useFile + "schannelCheckRevoke = best-effort\n", made.root.pem(), "trusted",
       StoreForm::File},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    files.files["/etc/gitconfig"] = c.config;
    files.files["/ca.pem"] = c.bundle;
    const Environment env = EnvOf({}, c.platform);
    TrustStore row;
    // The form starts as System, so a row that expects File shows that the run changed it, even
    // where the bundle was then not assessed.
    row.StoreForm = StoreForm::System;
    SchannelRow(row, files.Source(), SystemSettings(files, env), env, chain, probe::testing::kInside);
    EXPECT_EQ(Outcome(row), c.outcome) << c.name;
    EXPECT_EQ(row.StoreForm, c.form) << c.name;
    // Even the platform store row leaves this unset; the other probe is named in the sentence
    // alone.
    EXPECT_FALSE(row.DefersTo) << c.name;
  }
}

TEST(GitSchannel, KeysGitStopsOn) {
  struct Case {
    std::string config;
    std::string platform;
    std::string want;
  };
  // The same "best-effort" passes on Windows and is unreadable on Linux. The last row shows that
  // "no" and "1" are both taken as booleans.
  const std::vector<Case> cases = {
      {"schannelUseSSLCAInfo = sure\n", "linux",
       "http.schannelUseSSLCAInfo is \"sure\" at the system level, and git stops on a value it cannot read"},
      {"schannelCheckRevoke = best-effort\n", "windows", ""},
      {"schannelCheckRevoke = best-effort\n", "linux",
       "http.schannelCheckRevoke is \"best-effort\" at the system level, and git stops on a value it cannot read"},
      {"schannelCheckRevoke = no\nschannelUseSSLCAInfo = 1\n", "windows", ""},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    files.files["/etc/gitconfig"] = "[http]\n" + c.config;
    // The platform is given twice, once in the environment the settings are read with and once to
    // the check itself, and the two must agree.
    EXPECT_EQ(SchannelKeyUnread(SystemSettings(files, EnvOf({}, c.platform)), c.platform), c.want) << c.config;
  }
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
