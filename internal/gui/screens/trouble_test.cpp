/*
 * Builds the problem screen for several sets of texts and compares the words shown after the
 * header, then checks the Back button, the chosen tab and that no unexpected button is there.
 */
#include "internal/gui/screens/trouble.hpp"

#include <gtest/gtest.h>

#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/screens/head.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::testing::All;
using parts::testing::Words;

// The words after the header: the problem block's.
std::vector<std::string> ProblemWords(const TroubleScreen& t, const std::string& title) {
  // Cuts at the first word equal to the title, so a title must not also occur in the header. If it
  // is missing, all words come back and the failed comparison prints the whole screen.
  std::vector<std::string> words = Words(t.Screen);
  auto at = std::find(words.begin(), words.end(), title);
  return at == words.end() ? words : std::vector<std::string>(at, words.end());
}

TEST(Trouble, ShowsItsTextsInOrderLeavingOutEmptyOnesWithBackTheOnlyAction) {
  struct Case {
    flow::Sentences said;
    std::vector<std::string> want;
  };
  // An empty What drops only itself, but an empty Printed takes its heading and its Copy button
  // with it.
  const std::vector<Case> cases = {
      {{"T", "What.", "Todo.", "line 1\nline 2"},
       {"T", "What.", "What vantrel printed", "line 1\nline 2", "Copy", "Todo.", "Back"}},
      {{"vantrel did not accept this", "", "Change it.", "vantrel: no"},
       {"vantrel did not accept this", "What vantrel printed", "vantrel: no", "Copy", "Change it.", "Back"}},
      {{"T", "What.", "Todo.", ""}, {"T", "What.", "Todo.", "Back"}},
  };
  for (const Case& c : cases) {
    TroubleScreen t = Trouble({}, "0.3.0", c.said);
    EXPECT_EQ(ProblemWords(t, c.said.Title), c.want) << c.said.Title;
    EXPECT_EQ(t.View.Back->Label(), "Back");
    EXPECT_EQ(t.View.Tabs->Chosen(), PlaceDiagnose);

    // Besides the header links, the only buttons are Back and a Copy of
    // what was printed.
    std::size_t others = 0;
    // Header links are told apart by pointer, so their labels may change freely.
    for (parts::Button* b : All<parts::Button>(t.Screen)) {
      bool link = false;
      for (const Link& l : t.View.Links) link = link || l.Button == b;
      if (!link && b != t.View.Back && b->Label() != "Copy") ++others;
    }
    EXPECT_EQ(others, 0u);
    delete t.Screen;
  }
}

}  // namespace
}  // namespace vantrel::gui::screens
