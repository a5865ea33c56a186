/*
 * Builds the start screen without showing it and checks its words, the options fold and the
 * scrolling. Shown() gathers the words of the texts that are not hidden themselves or by an
 * ancestor, and the first two tests compare these with the expected ones. The last test gives the
 * screen a real size and compares the scrolled content with the room it has. Each test deletes its
 * screen at the end.
 */
#include "internal/gui/screens/start.hpp"

#include <gtest/gtest.h>

#include <QScrollBar>

#include "internal/gui/parts/rich_text.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

// The words of every face shown on the screen (a closed fold hides its
// body), in tree order.
std::vector<std::string> Shown(QWidget* screen) {
  std::vector<std::string> words;
  // Our widgets have no meta-object of their own, so findChildren cannot
  // tell them apart.
  for (QWidget* widget : screen->findChildren<QWidget*>()) {
    auto* text = dynamic_cast<parts::RichText*>(widget);
    if (text == nullptr) continue;
    bool hidden = false;
    // The walk stops below the screen, because a top-level widget that was never shown counts as
    // hidden and would hide every word.
    for (QWidget* w = text; w != screen; w = w->parentWidget()) hidden = hidden || w->isHidden();
    if (!hidden) words.push_back(text->Words());
  }
  return words;
}

TEST(Start, FourSectionsAndTheRendererNoteWhenItDraws) {
  const std::vector<std::string> sections = {"Diagnose a connection", "What should Vantrel reach?", "Options",
                                             words::T("start.promise")};
  for (bool software : {false, true}) {
    StartScreen start = Start({}, "0.3.0", false, software);
    std::vector<std::string> words = Shown(start.Screen);
    std::vector<std::string> found;
    for (const std::string& w : words) {
      if (std::find(sections.begin(), sections.end(), w) != sections.end()) found.push_back(w);
    }
    // found keeps screen order and repeats, so a missing, doubled or moved section fails here.
    EXPECT_EQ(found, sections);
    EXPECT_EQ(words.back() == words::T("software.drawing"), software);
    EXPECT_EQ(std::count(words.begin(), words.end(), "PAC script"), 0) << "the fold starts closed";
    delete start.Screen;
  }
}

TEST(Start, AnOpenFoldShowsEveryOptionsLabel) {
  StartScreen start = Start({}, "0.3.0", true, false);
  std::vector<std::string> words = Shown(start.Screen);
  for (const char* label : {"PAC script", "Time limit", "Layer time limit", "Mask names"}) {
    EXPECT_EQ(std::count(words.begin(), words.end(), label), 1) << label;
  }
  EXPECT_TRUE(start.Form.Options->Open());
  delete start.Screen;
}

TEST(Start, AtTheSmallestWindowWithOptionsOpenEverythingScrollsIntoReach) {
  StartScreen start = Start({}, "0.3.0", true, true);
  parts::testing::LayOut(start.Screen, 1000);
  parts::Put(start.Screen, {0, 0}, {1000, 640});
  std::vector<parts::Scroll*> scrolls = parts::testing::All<parts::Scroll>(start.Screen);
  ASSERT_EQ(scrolls.size(), 1u);
  parts::Scroll& scroll = *scrolls[0];
  const int content = scroll.Content()->height();
  // Rounding may cost one pixel: a minimum of 899.2 rounds up to 900, and a height of 899 still
  // passes.
  EXPECT_GE(content, qCeil(parts::MinSize(scroll.Content()).height()) - 1) << "the content was cut";
  EXPECT_GT(content, scroll.viewport()->height());
  // The range has to equal the overhang: content of 900 in a viewport of 560 must scroll by 340 to
  // reach its end.
  EXPECT_EQ(scroll.verticalScrollBar()->maximum(), content - scroll.viewport()->height());
  EXPECT_GT(scroll.y(), 0) << "the header stays above the scroll";
  delete start.Screen;
}

}  // namespace
}  // namespace vantrel::gui::screens
