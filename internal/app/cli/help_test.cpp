/*
 * Compares the printed texts with stored golden files, and the licence texts with the files at the
 * source root. The last two tests check column alignment and switch spelling directly, so a
 * failure there points at the layout and not at the wording.
 */
#include "internal/app/cli/help.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "internal/adapter/render/golden_test_support.hpp"
#include "internal/app/cli/license.hpp"
#include "internal/app/cli/version.hpp"

namespace vantrel::app::cli {
namespace {

using adapter::render::testing::ExpectGolden;

// Binary mode keeps line endings as they are. A file that cannot be opened reads as an empty
// string, which then fails the comparison with a text that has content.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Texts, Help) { ExpectGolden("cli", "help.txt", HelpText()); }
TEST(Texts, Version) { ExpectGolden("cli", "version.txt", VersionText()); }
TEST(Texts, License) {
  ExpectGolden("cli", "license.txt", std::string(LicenseText()) + "\n" + std::string(NoticesText()));
}

TEST(Texts, LicenseIsTheRootFilesAsTheyStand) {
  const std::string root = VANTREL_SOURCE_DIR;
  EXPECT_EQ(LicenseText(), readFile(root + "/LICENSE"));
  EXPECT_EQ(NoticesText(), readFile(root + "/THIRD_PARTY_NOTICES"));
}

TEST(Texts, HelpSummariesShareOneColumnAcrossGroups) {
  // The format row sets the width for every group, META included.
  std::string help = HelpText();
  // This spelling is 32 characters and "--help, -h" is 10, so the help row needs 22 spaces of
  // padding plus the two between columns.
  const std::string formatLine = "  --format <terminal|json|md|html>  how to write the report";
  const std::string helpLine =
      "  --help, -h                        print this text\n";
  EXPECT_NE(help.find(formatLine), std::string::npos);
  EXPECT_NE(help.find(helpLine), std::string::npos);
}

TEST(SwitchSpelling, AliasesAndArgument) {
  EXPECT_EQ(SwitchSpelling(core::switches::Named("help")), "--help, -h");
  EXPECT_EQ(SwitchSpelling(core::switches::Named("out")), "--out <path>");
  EXPECT_EQ(SwitchSpelling(core::switches::Switch{"x", {"a", "b"}, "<v>"}), "--x, -a, -b <v>");
}

}  // namespace
}  // namespace vantrel::app::cli
