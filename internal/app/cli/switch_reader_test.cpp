#include "internal/app/cli/switch_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel::app::cli {
namespace {

TEST(ParseFloat, ReadsWhatGoReads) {
  struct Case {
    const char* text;
    double want;
  } cases[] = {
      {"0", 0},           {"2.5", 2.5},       {"-2.5", -2.5},          {"+.5", 0.5},
      {"5.", 5},          {"1e3", 1000},      {"1E-3", 0.001},         {"1_000.5", 1000.5},
      {"1e1_0", 1e10},    {"0x1p-2", 0.25},   {"0X1.8P1", 3},          {"0x_1p4", 16},
      {"-0x.8p1", -1},    {"1e-400", 0},      {"86400", 86400},        {"0.0005", 0.0005},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
  };
  for (const Case& c : cases) {
    auto got = ParseFloat(c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

TEST(ParseFloat, SpecialWordsInAnyCase) {
  for (const char* text : {"inf", "Inf", "+INF", "infinity", "InFiNiTy"}) {
    auto got = ParseFloat(text);
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_TRUE(std::isinf(*got) && *got > 0) << text;
  }
  EXPECT_TRUE(std::isinf(*ParseFloat("-Infinity")) && *ParseFloat("-Infinity") < 0);
  for (const char* text : {"nan", "NaN", "NAN"}) {
    auto got = ParseFloat(text);
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_TRUE(std::isnan(*got)) << text;
  }
}

TEST(ParseFloat, RefusesWhatGoRefuses) {
  for (const char* text :
       {"", " 1", "1 ", "2,5", "abc", ".", "+", "1e", "1e+", "0x", "0x1", "0x1.8", "0xp1", "1p3",
        "+nan", "-nan", "infin", "infx", "nanx", "1__0", "_1", "1_", "1_.5", "1._5", "1e_5",
        "1..2", "1.2.3", "٣", "1e5x", "0b101", "1d"}) {
    auto got = ParseFloat(text);
    ASSERT_FALSE(got.has_value()) << text;
    EXPECT_EQ(got.error(), NumberFault::Syntax) << text;
  }
  for (const char* text : {"1e400", "-1e309", "0x1p1024"}) {
    auto got = ParseFloat(text);
    ASSERT_FALSE(got.has_value()) << text;
    EXPECT_EQ(got.error(), NumberFault::Range) << text;
  }
}

TEST(ParseBool, GoWords) {
  for (const char* text : {"1", "t", "T", "true", "TRUE", "True"}) EXPECT_EQ(ParseBool(text), true);
  for (const char* text : {"0", "f", "F", "false", "FALSE", "False"}) {
    EXPECT_EQ(ParseBool(text), false);
  }
  for (const char* text : {"", "yes", "tRUE", "2", "maybe"}) EXPECT_EQ(ParseBool(text), std::nullopt);
}

using Left = std::vector<std::string>;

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
  EXPECT_EQ(f.reader.Read({"-flag", "--text", "-x", "--number=2.5"}), Left{});
  EXPECT_TRUE(f.flag);
  EXPECT_EQ(f.text, "-x");
  EXPECT_EQ(f.number, 2.5);
  EXPECT_EQ(f.reader.Set(), (std::vector<std::string>{"flag", "text", "number"}));

  Fields g;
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
    Fields f;
    EXPECT_EQ(f.reader.Read(c.args), std::unexpected(c.want)) << c.args[0];
  }
}

TEST(SwitchReader, KindsOfSwitch) {
  Fields f;
  EXPECT_TRUE(f.reader.Knows("flag"));
  EXPECT_FALSE(f.reader.Knows("Flag"));
  EXPECT_FALSE(f.reader.TakesValue("flag"));
  EXPECT_TRUE(f.reader.TakesValue("text"));
  EXPECT_TRUE(f.reader.TakesValue("number"));
  EXPECT_FALSE(f.reader.TakesValue("unknown"));
}

}  // namespace
}  // namespace vantrel::app::cli
