/*
 * Tests the switch reader through a small set of registered fields, one of each kind, with
 * defaults that show whether a switch was written. The cases cover the accepted spellings, where
 * reading stops, the exact fault sentences, and the questions about a switch's kind.
 */
#include "internal/app/cli/switch_reader.hpp"

#include <gtest/gtest.h>

namespace vantrel::app::cli {
namespace {

TEST(ParseBool, GoWords) {
  for (const char* text : {"1", "t", "T", "true", "TRUE", "True"}) EXPECT_EQ(ParseBool(text), true);
  for (const char* text : {"0", "f", "F", "false", "FALSE", "False"}) {
    EXPECT_EQ(ParseBool(text), false);
  }
  for (const char* text : {"", "yes", "tRUE", "2", "maybe"}) EXPECT_EQ(ParseBool(text), std::nullopt);
}

using Left = std::vector<std::string>;

// The reader keeps pointers to the members beside it. A copy of this struct would hold a reader
// that still writes into the first one, so each test makes its own.
struct Fields {
  bool flag = false;
  std::string text = "default";
  double number = 60;
  SwitchReader reader;
  Fields() {
    reader.Bool("flag", &flag);
    reader.Text("text", &text);
    reader.Number("number", &number);
  }
};

TEST(SwitchReader, SyntaxForms) {
  Fields f;
  // "-x" follows a text switch that has no "=", so it is taken as the value and not looked up as a
  // switch.
  EXPECT_EQ(f.reader.Read({"-flag", "--text", "-x", "--number=2.5"}), Left{});
  EXPECT_TRUE(f.flag);
  EXPECT_EQ(f.text, "-x");
  EXPECT_EQ(f.number, 2.5);
  EXPECT_EQ(f.reader.Set(), (std::vector<std::string>{"flag", "text", "number"}));

  Fields g;
  // Repeated switches appear once in Set, in the order first seen. "0x1p1" is a hexadecimal float,
  // 1 times 2 to the power 1, hence 2.
  EXPECT_EQ(g.reader.Read({"--flag=true", "-text=a=b", "--flag=F", "-text", "last", "-number",
                           "0x1p1"}),
            Left{});
  EXPECT_FALSE(g.flag);  // the last value wins
  EXPECT_EQ(g.text, "last");
  EXPECT_EQ(g.number, 2);
  EXPECT_EQ(g.reader.Set(), (std::vector<std::string>{"flag", "text", "number"}));
}

TEST(SwitchReader, StopsAtTheFirstNonSwitchAndGivesWhatIsLeft) {
  Fields f;
  // "--" is consumed, and the "-text" after it comes back as an argument, which leaves the default
  // text untouched.
  EXPECT_EQ(f.reader.Read({"-flag", "--", "-text", "x"}), (Left{"-text", "x"}));
  EXPECT_EQ(f.text, "default");
  EXPECT_EQ(f.reader.Read({"target", "-text", "x"}), (Left{"target", "-text", "x"}));
  EXPECT_EQ(f.text, "default");
  // A lone dash is an argument, as standard input is named by one.
  Fields g;
  EXPECT_EQ(g.reader.Read({"--text=a", "-", "--flag"}), (Left{"-", "--flag"}));
  EXPECT_EQ(g.text, "a");
  EXPECT_FALSE(g.flag);
}

TEST(SwitchReader, FaultsInGoWords) {
  struct Case {
    std::vector<std::string> args;
    std::string want;
  } cases[] = {
      {{"--text"}, "flag needs an argument: -text"},
      {{"-number"}, "flag needs an argument: -number"},
      {{"--flag=maybe"}, "invalid boolean value \"maybe\" for -flag: parse error"},
      {{"--flag="}, "invalid boolean value \"\" for -flag: parse error"},
      {{"---flag"}, "bad flag syntax: ---flag"},
      {{"-=x"}, "bad flag syntax: -=x"},
      {{"--nope"}, "flag provided but not defined: -nope"},
      {{"--number=abc"}, "invalid value \"abc\" for flag -number: parse error"},
      {{"--number", "1e999"}, "invalid value \"1e999\" for flag -number: value out of range"},
  };
  for (const Case& c : cases) {
    // Fresh fields for each case, so nothing set before a fault carries over to the next.
    Fields f;
    EXPECT_EQ(f.reader.Read(c.args), std::unexpected(c.want)) << c.args[0];
  }
}

TEST(SwitchReader, KindsOfSwitch) {
  Fields f;
  EXPECT_TRUE(f.reader.Knows("flag"));
  // Names are matched with case, so "Flag" is not "flag".
  EXPECT_FALSE(f.reader.Knows("Flag"));
  EXPECT_FALSE(f.reader.TakesValue("flag"));
  EXPECT_TRUE(f.reader.TakesValue("text"));
  EXPECT_TRUE(f.reader.TakesValue("number"));
  EXPECT_FALSE(f.reader.TakesValue("unknown"));
}

}  // namespace
}  // namespace vantrel::app::cli
