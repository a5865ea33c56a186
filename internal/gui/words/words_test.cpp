#include "internal/gui/words/words.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <set>

#include "internal/core/example/example.hpp"
#include "internal/core/report/vocabulary.hpp"
#include "internal/core/status/status.hpp"
#include "internal/tool/spec/catalogue.hpp"

namespace vantrel::gui::words {
namespace {

std::vector<std::string> KeysOf(std::span<const Entry> table) {
  std::vector<std::string> keys;
  for (const Entry& e : table) keys.emplace_back(e.Key);
  return keys;
}

TEST(WordsT, FindsTheWindowsTextsThenTheGallerysThenShowsTheKey) {
  const struct {
    const char* key;
    std::string want;
  } cases[] = {
      {"app.name", "Vantrel"},
      {"save.ending", "%s is added when the name does not end with it."},
      {"cat.window", "Vantrel - every part of the window"},
      {"target.example", core::example::kExampleAddress},
      {"nav.missing", "<nav.missing>"},
      {"", "<>"},
      {"APP.NAME", "<APP.NAME>"},
  };
  for (const auto& c : cases) EXPECT_EQ(T(c.key), c.want) << c.key;
}

TEST(WordsT, KeysAreDottedLowerCaseWordsOfAKnownPlaceAndNoKeyIsListedTwice) {
  const std::set<std::string> places{
      "nav",    "tools",   "tool",    "app",      "start",   "target",   "options",   "opt",
      "action", "verdict", "layers",  "matrix",   "report",  "running",  "save",      "layer",
      "problem", "link",   "command", "refusal",  "software", "toolkit", "libraries"};
  std::set<std::string> seen;
  for (auto [table, gallery] : {std::pair{English(), false}, {Catalogue(), true}}) {
    for (const Entry& e : table) {
      const std::string key(e.Key);
      EXPECT_TRUE(seen.insert(key).second) << key << " is listed twice";
      EXPECT_TRUE(std::ranges::all_of(key, [](char c) { return (c >= 'a' && c <= 'z') || c == '.'; }))
          << key;
      const std::string place = key.substr(0, key.find('.'));
      EXPECT_EQ(gallery, place == "cat") << key;
      if (!gallery) {
        EXPECT_TRUE(places.contains(place)) << key;
      }
    }
  }
  EXPECT_EQ(English().size(), 153u);
  EXPECT_EQ(Catalogue().size(), 61u);
  EXPECT_EQ(ToolkitTable().size(), 39u);
}

// A typo such as "% s" or "%v" would print as it stands.
TEST(WordsT, EveryPlaceholderIsATextOrAWholeNumber) {
  for (std::span<const Entry> table : {English(), Catalogue()}) {
    for (const Entry& e : table) {
      for (std::size_t at = e.Text.find('%'); at != std::string_view::npos;
           at = e.Text.find('%', at + 1)) {
        ASSERT_LT(at + 1, e.Text.size()) << e.Key;
        EXPECT_TRUE(e.Text[at + 1] == 's' || e.Text[at + 1] == 'd') << e.Key;
      }
    }
  }
}

TEST(WordsTables, CoverTheCatalogueFindingKindsReasonsAndCategories) {
  ASSERT_EQ(Tools().size(), tool::spec::All().size());
  for (std::size_t i = 0; i < Tools().size(); ++i) {
    const ToolWords& words = Tools()[i];
    const tool::spec::Tool& tool = tool::spec::All()[i];
    EXPECT_EQ(words.ID, tool.ID);
    ASSERT_EQ(words.Inputs.size(), tool.Inputs.size()) << tool.ID;
    for (std::size_t j = 0; j < tool.Inputs.size(); ++j) {
      EXPECT_EQ(words.Inputs[j].Name, tool.Inputs[j].Name);
      EXPECT_FALSE(words.Inputs[j].Label.empty() || words.Inputs[j].Hint.empty() ||
                   words.Inputs[j].Example.empty())
          << tool.Inputs[j].Name;
    }
  }

  std::vector<std::string> kinds;
  for (const auto& k : core::report::AllFindingKinds()) kinds.push_back(k.String());
  EXPECT_EQ(KeysOf(Kinds()), kinds);

  std::set<std::string> reasons;
  for (const base::WordEntry& r : core::status::Reason::Registry()) reasons.emplace(r.word);
  const std::vector<std::string> listed = KeysOf(Reasons());
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), reasons);
  EXPECT_EQ(listed.size(), reasons.size());

  std::vector<std::string> categories;
  for (const auto& c : tool::spec::Categories()) categories.push_back(c.String());
  EXPECT_EQ(KeysOf(Categories()), categories);
}

TEST(WordsTables, UnlistedWordsComeBackAsTheyStand) {
  EXPECT_EQ(Kind("tls_handshake"), "TLS handshake");
  EXPECT_EQ(Kind("quic_handshake"), "quic_handshake");
  EXPECT_EQ(Reason("skipped_budget"), "Skipped for time");
  EXPECT_EQ(Reason("Timeout"), "Timeout");
  EXPECT_EQ(Category("tokens"), "Tokens");
  EXPECT_EQ(Category("keys"), "keys");

  EXPECT_EQ(Tool("noproxy").Input("address")->Example, "https://intranet.example:8443");
  EXPECT_EQ(Tool("noproxy").Input("token"), nullptr);
  const ToolWords& none = Tool("dns");
  EXPECT_TRUE(none.ID.empty() && none.Title.empty() && none.Summary.empty() &&
              none.Action.empty() && none.Ready.empty() && none.Inputs.empty());
}

TEST(WordsToolkit, HandsOutACopyTheCallerMayChange) {
  auto mine = Toolkit();
  EXPECT_EQ(mine.size(), 39u);
  EXPECT_EQ(mine["file.parent"], "Parent");
  EXPECT_EQ(mine["sunday.short"], "Sun");
  mine["Cancel"] = "Abbrechen";
  mine.erase("OK");
  const auto again = Toolkit();
  EXPECT_EQ(again.at("Cancel"), "Cancel");
  EXPECT_TRUE(again.contains("OK"));
}

TEST(WordsInputTooLong, NamesBothLimitsInWholeKiBOnlyWhenTheCommandLineReadsMore) {
  const std::string full = "This box takes at most 32 KiB, so that was not put in.";
  const struct {
    std::int64_t window, line;
    const char* tool;
    const char* fileSwitch;
    std::string want;
  } cases[] = {
      {32768, 262144, "cert", "file",
       full + " The command line reads up to 256 KiB from a file: vantrel tool cert --file <file>"},
      {32768, 65536, "noproxy", "address-file",
       full + " The command line reads up to 64 KiB from a file: vantrel tool noproxy --address-file <file>"},
      {40000, 262144, "cert", "file",
       "This box takes at most 39 KiB, so that was not put in. The command line reads up to 256 KiB "
       "from a file: vantrel tool cert --file <file>"},
      {32768, 32768, "cert", "file", full},
      {32768, 33791, "cert", "file", full + " The command line reads up to 32 KiB from a file: vantrel tool cert --file <file>"},
      {65536, 32768, "jwt", "file", "This box takes at most 64 KiB, so that was not put in."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InputTooLong(c.window, c.line, c.tool, c.fileSwitch), c.want) << c.window << " " << c.line;
  }
}

// Groups thousands, as a locale the window's toolkit may set would.
struct Grouping : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(WordsFill, PutsArgumentsInOrderAndNeverReadsThemAsFormats) {
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Grouping));
  const struct {
    std::string_view text;
    std::string got, want;
  } cases[] = {
      {"%s of %d", Fill("%s of %d", {"one", 1234567}), "one of 1234567"},
      {"outside %s", Fill("it said: %s.", {"100%s %d {}"}), "it said: 100%s %d {}."},
      {"too few", Fill("%s and %s", {"a"}), "a and %s"},
      {"negative", Fill("exit code %d (%s)", {-1, "RUNTIME"}), "exit code -1 (RUNTIME)"},
      {"no placeholder", Fill("100% sure", {"x"}), "100% sure"},
      {"trailing %", Fill("at 50%", {}), "at 50%"},
  };
  std::locale::global(before);
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.text;
}

}  // namespace
}  // namespace vantrel::gui::words
