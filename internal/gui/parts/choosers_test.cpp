/*
 * Checks how one entry out of several gets chosen, first with the bare choose function on three
 * pressables, then through a rail, a pair of tabs and a tool list. The widget tests collect what
 * OnChosen reports in a vector, so a repeated, refused or quiet change shows up as a value missing
 * from it. Colours are read from single pixels of a grabbed widget, which ties those checks to the
 * size the widget was given first. Each test builds its own widgets, so no choice carries over
 * into the next.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "internal/gui/look/look.hpp"
#include "internal/gui/parts/choose.hpp"
#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/parts/rail.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/parts/tool_list.hpp"

namespace vantrel::gui::parts {
namespace {

std::vector<bool> Opened(const std::vector<Pressable*>& entries) {
  std::vector<bool> open;
  for (const Pressable* p : entries) open.push_back(p->Open());
  return open;
}

// Checks the result, the index left behind and the open entries together. For 0→2 entry 0 closes,
// entry 2 opens and the index becomes 2; for 0→3 the pick is past the last entry, so nothing
// moves.
TEST(Choose, ChangesNothingForTheChosenOrAnIndexOutside) {
  struct Case {
    int Chosen, Pick;
    bool Changed;
    int After;
    std::vector<bool> Open;
  };
  const Case cases[] = {
      {0, 2, true, 2, {false, false, true}},
      {0, 0, false, 0, {true, false, false}},
      {0, -1, false, 0, {true, false, false}},
      {0, 3, false, 0, {true, false, false}},
      // Made with nothing chosen: the first choice only opens.
      {7, 1, true, 1, {false, true, false}},
      {-1, 0, true, 0, {true, false, false}},
  };
  for (const Case& c : cases) {
    // The unique pointers own the pressables; the raw pointers beside them are only the view that
    // choose takes.
    std::vector<std::unique_ptr<Pressable>> owned;
    std::vector<Pressable*> entries;
    for (int i = 0; i < 3; ++i) {
      // An entry starts open only when its index is the chosen one, so with 7 or -1 all three
      // start closed.
      owned.emplace_back(NewPressable([](State, bool) { return Drawn{nullptr, new QWidget()}; },
                                      nullptr, i == c.Chosen));
      entries.push_back(owned.back().get());
    }
    int chosen = c.Chosen;
    EXPECT_EQ(choose(entries, chosen, c.Pick), c.Changed) << c.Chosen << "→" << c.Pick;
    EXPECT_EQ(chosen, c.After);
    EXPECT_EQ(Opened(entries), c.Open) << c.Chosen << "→" << c.Pick;
  }
}

std::vector<model::Layer> RailLayers() {
  return {{.ID = "L0", .Name = "Context", .Status = "PASS"},
          {.ID = "L1", .Name = "Name resolution", .Status = "FAIL", .Reason = "timeout"},
          {.ID = "L2", .Name = "Proxy", .Status = "odd", .Detail = "no proxy"}};
}

TEST(Rail, ChoosingTellsOnlyOnChange) {
  // Index 5 lies outside the three layers, so the rail starts with no entry open.
  std::unique_ptr<Rail> rail(NewRail("Layers", RailLayers(), 5));
  std::vector<int> told;
  rail->OnChosen = [&](int i) { told.push_back(i); };
  EXPECT_EQ(Opened(rail->Entries()), (std::vector<bool>{false, false, false}));
  rail->Choose(1);
  // The repeat, the -1 and the 3 must each leave the told list as it is.
  rail->Choose(1);
  rail->Choose(-1);
  rail->Choose(3);
  // The rail needs a real size before the click, or the point (10, 10) might not fall inside the
  // third entry.
  Put(rail.get(), {0, 0}, QSizeF(rail->minimumSizeHint().expandedTo({264, 0})));
  QTest::mouseClick(rail->Entries()[2], Qt::LeftButton, {}, {10, 10});
  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  EXPECT_EQ(rail->Chosen(), 2);
  EXPECT_EQ(Opened(rail->Entries()), (std::vector<bool>{false, false, true}));
}

std::string GrabbedAt(QWidget& w, int x, int y) { return look::Hex(w.grab().toImage().pixelColor(x, y)); }

// Compares hover and focus on a chosen and an unchosen row. Hover lightens only the unchosen face,
// while focus colours the top edge of both.
TEST(Rail, ChosenRowKeepsItsFaceAndBarAndFocusShowsAStroke) {
  const model::Layer layer = RailLayers()[1];
  struct Case {
    bool Chosen;
    State S;
    const char* Face;    // at (40, 2), inside the rounded corner
    const char* Bar;     // at (1, 26)
    const char* Stroke;  // at (40, 0)
  };
  const Case cases[] = {
      {true, State::Hover, "#272b32", "#5b93f0", "#272b32"},
      {false, State::Hover, "#2e333b", nullptr, "#2e333b"},
      {true, State::Focused, "#272b32", "#5b93f0", "#8ab4f8"},
      {false, State::Focused, nullptr, nullptr, "#8ab4f8"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QWidget> row(RailItem(layer, c.Chosen, c.S));
    row->resize(264, 52);
    // A null colour in the table means that this point is not checked in that case.
    if (c.Face != nullptr) {
      EXPECT_EQ(GrabbedAt(*row, 40, 4), c.Face);
    }
    if (c.Bar != nullptr) {
      EXPECT_EQ(GrabbedAt(*row, 1, 26), c.Bar);
    }
    EXPECT_EQ(GrabbedAt(*row, 40, 0), c.Stroke);
  }
}

// Reset moves the choice without a call to OnChosen: had it told, the list would read 0, 1 and not
// just 1.
TEST(Tabs, ResetMovesQuietlyAndAChosenTabShowsNoHover) {
  std::unique_ptr<Tabs> tabs(NewTabs({"Diagnose", "Tools"}, 1));
  std::vector<int> told;
  tabs->OnChosen = [&](int i) { told.push_back(i); };
  tabs->Reset(0);
  EXPECT_EQ(tabs->Chosen(), 0);
  tabs->Choose(1);
  tabs->Choose(1);
  EXPECT_EQ(told, (std::vector<int>{1}));

  std::unique_ptr<QWidget> chosen(TabItem("Tools", true, State::Hover));
  std::unique_ptr<QWidget> other(TabItem("Tools", false, State::Hover));
  // The grabs need a laid-out size; at the height of 36 checked below, y = 34 falls in the bar
  // along the bottom edge.
  for (QWidget* w : {chosen.get(), other.get()}) w->resize(w->minimumSizeHint());
  EXPECT_EQ(chosen->height(), 36);
  EXPECT_NE(GrabbedAt(*chosen, 8, 10), "#2e333b");
  EXPECT_EQ(GrabbedAt(*other, 8, 10), "#2e333b");
  EXPECT_EQ(GrabbedAt(*chosen, 8, 34), "#5b93f0");
  EXPECT_NE(GrabbedAt(*other, 8, 34), "#5b93f0");
}

std::vector<ToolGroup> Groups() {
  return {{"Certificates", {{"cert", "Certificate reader", "Reads certificates"}}},
          {"Proxy", {{"noproxy", "NO_PROXY tester", "Tests a list"}}},
          {"Empty", {}}};
}

// The words shown under the list's search box.
std::vector<std::string> ShownWords(ToolList* list) { return testing::Words(list); }

// Walks one list through four filter states, then chooses in it. The id "none" belongs to no
// group, so it never shows and cannot be chosen.
TEST(ToolList, FilterShowsEntriesHeadsAndTheNothingLine) {
  std::unique_ptr<ToolList> list(NewToolList("", "Search tools", "Nothing.", Groups(), "noproxy"));
  EXPECT_EQ(list->Chosen(), "noproxy");
  EXPECT_EQ(list->Search->placeholderText(), "Search tools");
  std::vector<std::string> told;
  list->OnChosen = [&](const std::string& id) { told.push_back(id); };

  auto showing = [&] {
    std::vector<bool> shown;
    for (const char* id : {"cert", "noproxy", "none"}) shown.push_back(list->Showing(id));
    return shown;
  };
  EXPECT_EQ(showing(), (std::vector<bool>{true, true, false}));
  // Kept from before the first filter, to prove that hidden entries also give back their height.
  const int full = list->minimumSizeHint().height();
  using Words = std::vector<std::string>;
  EXPECT_EQ(ShownWords(list.get()),
            (Words{"Certificates", "Certificate reader", "Reads certificates", "Proxy",
                   "NO_PROXY tester", "Tests a list", "Empty"}));
  // With only "cert" let through, the Proxy heading goes along with its one entry.
  list->Filter([](std::string_view id) { return id == "cert"; });
  EXPECT_EQ(ShownWords(list.get()), (Words{"Certificates", "Certificate reader", "Reads certificates"}));
  EXPECT_EQ(showing(), (std::vector<bool>{true, false, false}));
  EXPECT_LT(list->minimumSizeHint().height(), full);
  // A hidden entry may stay chosen.
  EXPECT_EQ(list->Chosen(), "noproxy");
  // The line "Nothing." appears only when the filter leaves no entry at all.
  list->Filter([](std::string_view) { return false; });
  EXPECT_EQ(ShownWords(list.get()), (Words{"Nothing."}));
  EXPECT_EQ(showing(), (std::vector<bool>{false, false, false}));
  list->Filter([](std::string_view) { return true; });
  // The heading "Empty" was last before any filter ran; once a filter has run, a group without
  // entries shows no heading, even if the filter lets everything through.
  EXPECT_EQ(ShownWords(list.get()).back(), "Tests a list");
  EXPECT_EQ(showing(), (std::vector<bool>{true, true, false}));

  list->Choose("cert");
  list->Choose("cert");
  list->Choose("none");
  // Three calls, one report: the second repeats the choice and the third names an unknown id.
  EXPECT_EQ(told, (std::vector<std::string>{"cert"}));
  EXPECT_EQ(list->Chosen(), "cert");
}

// An initial id that matches no entry is not kept, so Chosen never hands back an id the list does
// not hold.
TEST(ToolList, ChosenIsEmptyForAnIDInNoGroup) {
  std::unique_ptr<ToolList> list(NewToolList("Tools", "", "Nothing.", Groups(), "jwt"));
  EXPECT_EQ(list->Chosen(), "");
}

}  // namespace
}  // namespace vantrel::gui::parts
