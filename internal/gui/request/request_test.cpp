/*
 * Checks the start form's logic with plain values, no widgets: the argument list, the time limit,
 * readiness, the option table and the arguments of a save. The expected lists are written out in
 * full, so a new option or a changed order in the tables has to be made here as well.
 */
#include "internal/gui/request/request.hpp"

#include <gtest/gtest.h>


namespace vantrel::gui::request {
namespace {

using Args = std::vector<std::string>;

// The map of typed values sorts probe-timeout before timeout, yet timeout is expected first. The
// order must therefore come from Offered and not from the map.
TEST(RequestArgs, OptionsInTableOrderThenTheAddressAfterTheEndOfSwitches) {
  const struct {
    const char* name;
    Request request;
    Args want;
  } cases[] = {
      {"address only, trimmed", {"  https://127.0.0.1:8443/  ", {}, {}},
       {"--json", "--", "https://127.0.0.1:8443/"}},
      {"every option, typed with blanks",
       {"https://a.example", {{"redact", true}},
        {{"timeout", " 30 "}, {"probe-timeout", "5"}, {"pac-url", "\thttp://p/x.pac "}}},
       {"--json", "--pac-url=http://p/x.pac", "--timeout=30", "--probe-timeout=5", "--redact",
        "--", "https://a.example"}},
      {"an address that looks like a switch", {"-x", {}, {}}, {"--json", "--", "-x"}},
      {"values passed on unchecked", {"x", {}, {{"timeout", "abc"}}},
       {"--json", "--timeout=abc", "--", "x"}},
      {"blank entries and an unticked box give nothing",
       {"x", {{"redact", false}}, {{"timeout", "   "}, {"probe-timeout", ""}}}, {"--json", "--", "x"}},
      {"a text for a tick box and a tick for an entry are ignored",
       {"x", {{"timeout", true}}, {{"redact", "yes"}}}, {"--json", "--", "x"}},
      {"unknown switches are not offered", {"x", {{"verbose", true}}, {{"out", "f"}}},
       {"--json", "--", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.request.Args(), c.want) << c.name;
}

// The bounds count as valid: 0 and 86400 are kept, while 86400.5 falls back to 60. "inf" passes
// the lower bound but fails the upper one. The parser also takes hexadecimal, where 0x10p0 is 16
// times 2 to the power 0, and underscores between digits, so 1_0 is 10.
TEST(RequestLimit, TypedTimeoutOrSixtyWhenUnusable) {
  const struct {
    std::string typed;
    double want;
  } cases[] = {
      {"", 60},      {" 30 ", 30},    {"abc", 60},     {"-5", 60},   {"NaN", 60},
      {"inf", 60},   {"86400.5", 60}, {"86400", 86400}, {"0", 0},    {"2.5", 2.5},
      {"1e1", 10},   {"0x10p0", 16},  {"1_0", 10},
  };
  for (const auto& c : cases) {
    Request r{"x", {}, {{"timeout", c.typed}}};
    EXPECT_EQ(r.Limit(), c.want) << '"' << c.typed << '"';
  }
  // Here the timeout key is missing altogether, not just empty.
  EXPECT_EQ(Request{}.Limit(), 60);
}

// Tabs and line breaks count as blank too, not only spaces.
TEST(RequestReady, NeedsANonBlankAddress) {
  EXPECT_FALSE(Request{}.Ready());
  EXPECT_FALSE((Request{" \t\n ", {}, {}}.Ready()));
  EXPECT_TRUE((Request{" x ", {}, {}}.Ready()));
}

TEST(RequestOffered, ControlsFollowTheSwitchTable) {
  const struct {
    const char* swtch;
    Control want;
    std::int64_t placeholder;
  } want[] = {
      {"pac-url", Control::Line, 0},
      {"timeout", Control::Seconds, 60},
      {"probe-timeout", Control::Seconds, 10},
      {"redact", Control::Tick, 0},
  };
  // Has to stop the test on a mismatch, because the loop indexes both tables by the same i and
  // could run past the end of the shorter one.
  ASSERT_EQ(Offered().size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(Offered()[i].Switch, want[i].swtch);
    EXPECT_EQ(Offered()[i].Control(), want[i].want) << want[i].swtch;
    EXPECT_EQ(Offered()[i].Default, want[i].placeholder) << want[i].swtch;
  }
  // An unknown switch falls back to a tick box instead of failing.
  EXPECT_EQ(Option{"no-such-switch"}.Control(), Control::Tick);
}

TEST(RequestSave, ArgumentsOfASaveInEachFormat) {
  ASSERT_EQ(SaveFormats().size(), 3u);
  EXPECT_EQ(SaveFormats()[0].Ending, ".html");
  // The path keeps its blank and its dash without quotes, since it is part of a single argument.
  EXPECT_EQ(SaveArgs(SaveFormats()[1], "/tmp/r -x.md"),
            (Args{"--from=-", "--format=md", "--out=/tmp/r -x.md"}));
  EXPECT_EQ(SaveArgs(SaveFormats()[2], "/r.json")[1], "--format=json");
}

}  // namespace
}  // namespace vantrel::gui::request
