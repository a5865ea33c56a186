#include "internal/adapter/render/capability.hpp"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <map>

#include <gtest/gtest.h>

namespace vantrel::adapter::render {
namespace {

using Vars = std::map<std::string, std::string>;

LookupEnv From(const Vars& env) {
  // The map is captured by value, so the lookup owns its data and outlives the argument it was
  // made from.
  return [env](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

const TerminalCheck kTerminal = [] { return true; };
const TerminalCheck kNotTerminal = [] { return false; };
const Capability kPlain{ColorOff, GlyphASCII};
const Capability kFull{ColorOn, GlyphUnicode};

TEST(Capability, DecisionTable) {
  const Vars utf8{{"TERM", "xterm-256color"}, {"LANG", "en_US.UTF-8"}};
  struct Case {
    const char* name;
    TerminalCheck destination;
    Vars env;
    bool no_color_flag;
    Capability want;
  };
  auto with = [&](Vars extra) {
    Vars env = utf8;
    // Assignment through operator[] replaces an existing entry; insert would keep the old TERM or
    // LANG. An empty extra value leaves the variable present but empty, which is a different case
    // from unset, so the "TERM unset" row builds its own map.
    for (auto& [k, v] : extra) env[k] = v;
    return env;
  };
  // Most rows differ from the full-capability setup in one respect, so a wrong result points at
  // one rule. "NO_COLOR=0" still turns colour off because only emptiness is tested, not the value.
  const Case cases[] = {
      {"utf-8 terminal", kTerminal, utf8, false, kFull},
      {"not a terminal", kNotTerminal, utf8, false, kPlain},
      {"no destination", TerminalCheck{}, utf8, false, kPlain},
      {"--no-color", kTerminal, utf8, true, {ColorOff, GlyphUnicode}},
      {"NO_COLOR=1", kTerminal, with({{"NO_COLOR", "1"}}), false, {ColorOff, GlyphUnicode}},
      {"NO_COLOR=0", kTerminal, with({{"NO_COLOR", "0"}}), false, {ColorOff, GlyphUnicode}},
      {"NO_COLOR empty", kTerminal, with({{"NO_COLOR", ""}}), false, kFull},
      {"TERM unset", kTerminal, Vars{{"LANG", "C.UTF-8"}}, false, {ColorOff, GlyphUnicode}},
      {"TERM empty", kTerminal, with({{"TERM", ""}}), false, {ColorOff, GlyphUnicode}},
      {"TERM dumb", kTerminal, with({{"TERM", "dumb"}}), false, {ColorOff, GlyphUnicode}},
      {"LC_ALL=C wins", kTerminal, with({{"LC_ALL", "C"}}), false, {ColorOn, GlyphASCII}},
      {"LC_CTYPE before LANG", kTerminal, with({{"LC_CTYPE", "POSIX"}}), false, {ColorOn, GlyphASCII}},
      {"empty LC_ALL is unset", kTerminal, with({{"LC_ALL", ""}}), false, kFull},
      {"utf8 spelling", kTerminal, Vars{{"TERM", "xterm"}, {"LC_ALL", "C.utf8"}}, false, kFull},
      {"modifier", kTerminal, Vars{{"TERM", "xterm"}, {"LANG", "de_DE.UTF-8@euro"}}, false, kFull},
      {"latin-1 locale", kTerminal, Vars{{"TERM", "xterm"}, {"LANG", "de_DE.ISO-8859-1"}}, false,
       {ColorOn, GlyphASCII}},
      {"no locale", kTerminal, Vars{{"TERM", "xterm"}}, false, {ColorOn, GlyphASCII}},
      {"empty environment", kTerminal, Vars{}, false, kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectCapability(c.destination, From(c.env), c.no_color_flag), c.want);
  }
  // An absent lookup reads as an empty environment.
  EXPECT_EQ(DetectCapability(kTerminal, LookupEnv{}, false), kPlain);
}

TEST(Capability, NotATerminalAsksNothingElse) {
  bool asked = false;
  LookupEnv spy = [&](const std::string&) -> std::optional<std::string> {
    asked = true;
    // A non-empty answer for every name, with the flag recording that a question was asked at all.
    return "x";
  };
  EXPECT_EQ(DetectCapability(kNotTerminal, spy, false), kPlain);
  EXPECT_FALSE(asked);
}

// The live check on real descriptors: a pseudo-terminal, a pipe, a file.
class RealDescriptors : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(pipe(pipe_), 0);
  }
  void TearDown() override {
    for (int fd : {master_, slave_, pipe_[0], pipe_[1]}) {
      // Descriptors start at -1, so after a partly failed SetUp only those really opened are
      // closed.
      if (fd >= 0) close(fd);
    }
  }
  int master_ = -1, slave_ = -1;
  int pipe_[2] = {-1, -1};
};

TEST_F(RealDescriptors, DetectedAsThePageWouldBe) {
  const Vars utf8{{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  Vars no_color = utf8;
  no_color["NO_COLOR"] = "1";
  Vars c_locale = utf8;
  c_locale["LC_ALL"] = "C";

  EXPECT_EQ(DetectCapability(TerminalAt(slave_), From(utf8), false), kFull);
  // Index 1 is the pipe's write end, the one a program's output would go to.
  EXPECT_EQ(DetectCapability(TerminalAt(pipe_[1]), From(utf8), false), kPlain);
  EXPECT_EQ(DetectCapability(TerminalAt(slave_), From(no_color), false), (Capability{ColorOff, GlyphUnicode}));
  EXPECT_EQ(DetectCapability(TerminalAt(slave_), From(c_locale), false), (Capability{ColorOn, GlyphASCII}));

  int null_fd = open("/dev/null", O_WRONLY);
  ASSERT_GE(null_fd, 0);
  // The null device is a character device but no terminal. EXPECT rather than ASSERT lets a
  // failure still reach the close below, since the fixture does not own this descriptor.
  EXPECT_EQ(DetectCapability(TerminalAt(null_fd), From(utf8), false), kPlain);
  close(null_fd);
  // A descriptor that is not open is no terminal.
  EXPECT_EQ(DetectCapability(TerminalAt(9999), From(utf8), false), kPlain);
}

}  // namespace
}  // namespace vantrel::adapter::render
