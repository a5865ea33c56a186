/*
 * Checks the help pages against the real catalogue, in two ways. Golden files hold the full text
 * of each page, and the other tests pick out single layout rules, so that a failure there names
 * the rule that broke. The expected strings contain exact runs of spaces and must change together
 * with the column widths.
 */
#include "internal/app/cli/tool_help.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/render/golden_test_support.hpp"

namespace vantrel::app::cli {
namespace {

namespace spec = tool::spec;
using adapter::render::testing::ExpectGolden;

TEST(ToolHelp, TheListAndEveryToolsHelpAsGolden) {
  ExpectGolden("cli", "tool_list.txt", ToolListText());
  // Each tool is compared with a file named after its ID, so adding a tool calls for a new golden
  // file.
  for (const spec::Tool& tool : spec::All()) {
    ExpectGolden("cli", "tool_" + tool.ID + ".txt", ToolHelpText(tool));
  }
}

TEST(ToolHelp, TheListPadsIDsToTheLongestAndIndentsSummariesUnderTheTitles) {
  const std::string list = ToolListText();
  // "noproxy" sets an ID column of 7, so "cert" is followed by three spaces of padding and two of
  // gap, and its summary starts after 11 spaces.
  EXPECT_NE(list.find("\nCERTIFICATES\n  cert     Certificate decoder\n           Shows what"),
            std::string::npos);
  EXPECT_NE(list.find("\nPROXY\n  noproxy  NO_PROXY tester\n"), std::string::npos);
  EXPECT_NE(list.find("\nTOKENS\n  jwt      JWT decoder\n"), std::string::npos);
  EXPECT_TRUE(list.ends_with(
      "\nA tool reads only what it is given, connects to nothing and changes nothing.\n"));
  std::istringstream lines(list);
  // size() counts bytes, so a character outside ASCII uses up more than one of the 100.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}

TEST(ToolHelp, OnlyALineInputHasAPasteLine) {
  const std::string jwt = ToolHelpText(*spec::Find("jwt"));
  EXPECT_NE(jwt.find("  vantrel tool jwt                  paste the token, then press Enter\n"),
            std::string::npos);
  EXPECT_NE(jwt.find("  The token is never taken as an argument"), std::string::npos);
  const std::string cert = ToolHelpText(*spec::Find("cert"));
  // This searches the whole page, so the word may not turn up in the tool's summary either.
  EXPECT_EQ(cert.find("paste"), std::string::npos);
  EXPECT_NE(cert.find("  The certificates are never taken as an argument"), std::string::npos);
}

TEST(ToolHelp, ASwitchLongerThanItsColumnIsNotCut) {
  const std::string noproxy = ToolHelpText(*spec::Find("noproxy"));
  EXPECT_NE(noproxy.find("  --address-file <path>  read the address from this file\n"),
            std::string::npos);
  EXPECT_NE(noproxy.find("  --file <path>       read the list from this file\n"),
            std::string::npos);
  EXPECT_NE(noproxy.find("paste the list and the address, each followed by Enter\n"),
            std::string::npos);
  EXPECT_NE(noproxy.find("  vantrel tool noproxy --file no_proxy.txt --address-file address.txt\n"),
            std::string::npos);
  EXPECT_NE(noproxy.find("  The list and the address are never taken as arguments"),
            std::string::npos);
}

}  // namespace
}  // namespace vantrel::app::cli
