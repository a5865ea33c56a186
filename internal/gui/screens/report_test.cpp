/*
 * Checks the report screen and its layer pages, mostly against one hand-written JSON report. Small
 * builders join the JSON text, Sample puts six layers together, and Decoded runs the result
 * through the model's own decoder, so these tests also depend on its field names. The Groups test
 * compares plain data, the LayerDetail tests build a single page and compare its texts in order,
 * and the Report tests lay out the whole screen through ShownReport and drive it by choices on the
 * rail.
 */
#include "internal/gui/screens/report.hpp"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <string>

#include "internal/gui/parts/rectangle.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/screens/layer_page.hpp"
#include "internal/gui/screens/head.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::testing::All;
using parts::testing::Words;

// Both texts go into the JSON unescaped, so they must hold no quotes or backslashes.
std::string Finding(const std::string& kind, const std::string& summary) {
  return R"({"kind":")" + kind + R"(","summary":")" + summary + R"(","trust_store":null})";
}

// The summary is a decoy: its text "not shown" lets a test check that store findings stay out of
// the finding cards.
std::string StoreFinding(const std::string& runtime, const std::string& instance, const std::string& command) {
  return R"({"kind":"trust_store","summary":"not shown","trust_store":{"runtime":")" + runtime +
         R"(","instance":")" + instance + R"(","trust_anchor_count":140,"trusts_presented_chain":false,)" +
         R"("selected_by":["PATH"],"fix":{"command":")" + command + R"(","requires_elevation":false}}})";
}

// The reason is quoted here, or written as null when empty. `findings` is raw JSON, so a caller
// can pass an array or the word null.
std::string Layer(const std::string& id, const std::string& name, const std::string& status,
                  const std::string& reason, const std::string& detail, const std::string& findings) {
  return R"({"id":")" + id + R"(","name":")" + name + R"(","status":")" + status + R"(","reason":)" +
         (reason.empty() ? "null" : "\"" + reason + "\"") + R"(,"detail":")" + detail +
         R"(","findings":)" + findings + "}";
}

// Six layers: kinds A, B, A on L2, an unknown kind and reason on L1, nothing
// on L3, many findings on L4 (the verdict's layer), stores alone on L5.
std::string Sample() {
  std::string many = "[";
  // The comma goes before each item but the first, so the array has no trailing one. Sixty rows
  // make the L4 page much taller than the window, which the scroll position test needs.
  for (int i = 0; i < 60; ++i) many += (i ? "," : "") + Finding("tls_handshake", "handshake " + std::to_string(i));
  many += "]";
  return R"({"schema_version":"2.5","tool":{"name":"vantrel","version":"0.3.0"},)"
         R"("run":{"target":"https://a.example/","duration_ms":120,"privilege_level":"user",)"
         R"("platform":{"os":"linux","arch":"amd64"}},)"
         R"("verdict":{"status":"FAIL","sentence":"The handshake failed.","layer":"L4","exit_code":4},)"
         R"("layers":[)" +
         Layer("L0", "Context", "PASS", "", "", "[" + Finding("environment_variable", "HOME is set") + "]") + "," +
         Layer("L1", "Name resolution", "UNKNOWN", "odd_reason", "",
               "[" + Finding("made_up_kind", "a new finding") + "]") + "," +
         Layer("L2", "Proxy", "WARN", "undetermined", "Two settings disagree.",
               "[" + Finding("proxy_stack", "first") + "," + Finding("pac_script", "second") + "," +
                   Finding("proxy_stack", "third") + "]") + "," +
         Layer("L3", "TCP", "PASS", "", "Every address answered.", "null") + "," +
         Layer("L4", "TLS", "FAIL", "", "The server ended the handshake.", many) + "," +
         Layer("L5", "Trust matrix", "FAIL", "", "No store trusts the chain.",
               "[" + StoreFinding("python", "/usr/lib/python3/certifi/cacert.pem", "cat ca.pem >> cacert.pem") +
                   "]") +
         "]}";
}

model::Report Decoded(const std::string& json) {
  base::Result<model::Report> report = model::Decode(json);
  // The streamed message is evaluated only when the expectation fails, so error() is called only
  // if there is an error. The test then goes on with an empty report.
  EXPECT_TRUE(report.has_value()) << report.error().Message();
  return report.value_or(model::Report{});
}

// Counts rules made in two ways: rectangles whose minimum size hint is 0 by 1, and the lines a
// RuledList draws between its rows. A list of two rows adds 1 and a list of one row adds 0.
std::size_t Rules(QWidget* w) {
  std::size_t n = 0;
  for (parts::Rectangle* r : All<parts::Rectangle>(w)) n += r->minimumSizeHint() == QSize(0, 1);
  for (parts::RuledList* list : All<parts::RuledList>(w)) n += list->Count() - 1;
  return n;
}

// The words from the first match of `from` to the end; empty when there is no match, since find
// then gives end().
std::vector<std::string> Slice(const std::vector<std::string>& words, const std::string& from) {
  auto at = std::find(words.begin(), words.end(), from);
  return {at, words.end()};
}

// The cases hold what sorting or merging neighbours would get wrong: A B A would become three
// groups if only neighbours were merged, and B A A B would come out A first if the kinds were
// sorted.
TEST(Groups, OnePerKindInFirstAppearanceOrder) {
  struct Case {
    const char* name;
    std::vector<model::Finding> findings;
    std::vector<group> want;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"A B A", {{"a", "1"}, {"b", "2"}, {"a", "3"}}, {{"a", {"1", "3"}}, {"b", {"2"}}}},
      {"B A A B", {{"b", "1"}, {"a", "2"}, {"a", "3"}, {"b", "4"}}, {{"b", {"1", "4"}}, {"a", {"2", "3"}}}},
      {"an empty kind is a kind", {{"", "1"}, {"a", "2"}, {"", "3"}}, {{"", {"1", "3"}}, {"a", {"2"}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(groups(c.findings), c.want) << c.name;
}

// The layer's kinds are proxy_stack, pac_script, proxy_stack, so "first" and "third" share a card
// counted 2 and "second" has its own, counted 1.
TEST(LayerDetail, KindsABAGiveTwoCardsCountedTwoAndOne) {
  model::Report report = Decoded(Sample());
  std::unique_ptr<QWidget> detail(layerDetail(report.Layers[2], -1));
  EXPECT_EQ(Words(detail.get()),
            (std::vector<std::string>{"Proxy", "L2", "WARN", "Undetermined", "Two settings disagree.",
                                      "Proxy setting", "2", "first", "third", "PAC script", "1", "second"}));
  EXPECT_EQ(Rules(detail.get()), 1u) << "one rule, between the two rows of the first card";
}

// A page of thousands of findings must lay out in well under a second, which
// it cannot when each finding is a few widgets of its own.
TEST(LayerDetail, ACardHasAsManyWidgetsForThousandsOfFindingsAsForOne) {
  // Builds a page with that many findings of one kind and returns how many widgets it has below
  // its root.
  const auto widgets = [](int findings) {
    model::Layer layer{.ID = "L5", .Name = "Trust", .Status = "FAIL"};
    for (int i = 0; i < findings; ++i) layer.Findings.push_back({"tls_handshake", "handshake " + std::to_string(i)});
    std::unique_ptr<QWidget> detail(layerDetail(layer, -1));
    // The six fixed texts are the name, ID, status, empty detail, card title and count. Each
    // finding adds one, so 3000 findings give 3006, which proves that none was dropped to keep the
    // widget count low.
    EXPECT_EQ(Words(detail.get()).size(), 6u + static_cast<std::size_t>(findings));
    return detail->findChildren<QWidget*>().size();
  };
  const qsizetype one = widgets(1);
  // Two findings are the first case with a rule between rows; 3000 would expose a widget made for
  // each row.
  for (int findings : {2, 3000}) EXPECT_EQ(widgets(findings), one) << findings;
}

TEST(LayerDetail, UnknownKindAndReasonShowTheirOwnWords) {
  model::Report report = Decoded(Sample());
  std::unique_ptr<QWidget> detail(layerDetail(report.Layers[1], -1));
  // The reason and kind come back unchanged because the word tables do not know them. The empty
  // string between them is the layer's empty detail, which still gets its paragraph.
  EXPECT_EQ(Words(detail.get()), (std::vector<std::string>{"Name resolution", "L1", "UNKNOWN", "odd_reason", "",
                                                           "made_up_kind", "1", "a new finding"}));
}

// The layer's one finding carries a trust_store object, so it is expected among the stores and not
// among the findings: no kind card is made, and the matrix card alone keeps the empty notice away.
TEST(LayerDetail, StoresAloneShowOnlyTheMatrixCard) {
  model::Report report = Decoded(Sample());
  std::unique_ptr<QWidget> detail(layerDetail(report.Layers[5], -1));
  std::vector<std::string> words = Words(detail.get());
  ASSERT_GE(words.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 5),
            (std::vector<std::string>{"Trust matrix", "L5", "FAIL", "No store trusts the chain.",
                                      "Trust stores on this machine"}));
  EXPECT_EQ(words[5], "1");
  EXPECT_EQ(std::count(words.begin(), words.end(), "python"), 1);
  EXPECT_EQ(std::count(words.begin(), words.end(), "not shown"), 0) << "a store's summary is not a finding";
  EXPECT_EQ(std::count(words.begin(), words.end(), "This layer has nothing to list on this machine."), 0);
}

// This layer's findings are null in the JSON, which must read as an empty list; the notice then
// stands where the cards would be.
TEST(LayerDetail, ALayerWithNothingToListSaysSo) {
  model::Report report = Decoded(Sample());
  std::unique_ptr<QWidget> detail(layerDetail(report.Layers[3], -1));
  EXPECT_EQ(Words(detail.get()), (std::vector<std::string>{"TCP", "L3", "PASS", "Every address answered.",
                                                           "This layer has nothing to list on this machine."}));
}

TEST(LayerDetail, TheOpenRowShowsItsCommand) {
  model::Report report = Decoded(Sample());
  // The layer has a single store, row 0, so -1 must hide its command and 0 must show it once.
  for (int open : {-1, 0}) {
    std::unique_ptr<QWidget> detail(layerDetail(report.Layers[5], open));
    std::vector<std::string> words = Words(detail.get());
    EXPECT_EQ(std::count(words.begin(), words.end(), "cat ca.pem >> cacert.pem"), open == 0 ? 1 : 0) << open;
  }
}

// A laid-out report screen at the window's size.
struct ShownReport {
  ReportScreen screen;
  // By default the verdict's layer, L4, is selected and no store row is open.
  explicit ShownReport(const model::Report& report, int selected = 4, int open = -1)
      : screen(Report({}, report, selected, open)) {
    // Lets show() mark the widgets visible, which the isVisible checks need, without putting a
    // window on the desktop.
    screen.Screen->setAttribute(Qt::WA_DontShowOnScreen);
    screen.Screen->show();
    parts::Put(screen.Screen, {0, 0}, {1240, 820});
  }
  // The screen is held by a plain pointer, so it is deleted by hand; its child widgets go with it,
  // and the share of the view is released afterwards with the member.
  ~ShownReport() { delete screen.Screen; }
  ReportView& view() { return *screen.View; }
  // at() throws for a layer whose page was never built, where operator[] would add an empty entry
  // and upset the page counts.
  QWidget* page(int i) { return view().pages.at(i).data(); }
};

TEST(Report, OpensAtTheSelectedLayerOnTheRailAndThePage) {
  model::Report report = Decoded(Sample());
  ShownReport s(report, 4);
  EXPECT_EQ(s.view().rail->Chosen(), 4);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.view().rail->Entries()[i]->Open(), i == 4) << i;
  // Only the selected page is built up front; the other five wait for their first choice.
  ASSERT_EQ(s.view().pages.size(), 1u);
  EXPECT_EQ(s.view().shown->Children(), parts::Objects{s.page(4)});
  EXPECT_EQ(Words(s.page(4)).front(), "TLS");
}

TEST(Report, TitleVerdictButtonsAndRailAreShownInOrder) {
  model::Report report = Decoded(Sample());
  ShownReport s(report, 4);
  // Starting at the title skips the words of the header above it.
  std::vector<std::string> words = Slice(Words(s.screen.Screen), "Report for");
  ASSERT_GE(words.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 8),
            (std::vector<std::string>{"Report for", "https://a.example/", "New target", "Save report", "Run again",
                                      "FAIL", "The handshake failed.", "exit code 4"}));
  std::vector<std::string> rail = Slice(words, "Layers");
  for (const char* name : {"Context", "Name resolution", "Proxy", "TCP", "TLS", "Trust matrix"}) {
    // "TLS" is there twice, as a rail entry and as the heading of the page on display; the other
    // layers have only their rail entry.
    EXPECT_EQ(std::count(rail.begin(), rail.end(), name), std::string(name) == "TLS" ? 2 : 1) << name;
  }
  EXPECT_EQ(s.view().Tabs->Chosen(), PlaceDiagnose);
}

TEST(Report, APageIsBuiltOnceAndKeepsItsScrollPosition) {
  model::Report report = Decoded(Sample());
  ShownReport s(report, 2);
  s.view().rail->Choose(4);
  auto* tls = dynamic_cast<parts::Scroll*>(s.page(4));
  ASSERT_NE(tls, nullptr);
  // With a smaller maximum, setValue(300) would be clamped and the comparison at the end would
  // fail for the wrong reason.
  ASSERT_GT(tls->verticalScrollBar()->maximum(), 300) << "the page of 60 findings scrolls";
  tls->verticalScrollBar()->setValue(300);

  s.view().rail->Choose(3);
  EXPECT_EQ(s.view().shown->Children(), parts::Objects{s.page(3)});
  EXPECT_FALSE(tls->isVisible()) << "a page off display is shown nowhere";
  s.view().rail->Choose(4);
  EXPECT_EQ(s.page(4), tls) << "built once";
  EXPECT_EQ(s.view().shown->Children(), parts::Objects{tls});
  EXPECT_TRUE(tls->isVisible());
  // Page 3 is on the shelf by now but keeps the size it had on display, so it shows what size the
  // returning page should have.
  EXPECT_EQ(tls->geometry().size(), s.page(3)->geometry().size());
  EXPECT_EQ(tls->verticalScrollBar()->value(), 300);
  // Layers 2, 4, 3 and 4 were put on display in turn, which makes three pages, not four.
  EXPECT_EQ(s.view().pages.size(), 3u);
}

TEST(Report, RailAndPageScrollOnTheirOwnUnderTheVerdict) {
  model::Report report = Decoded(Sample());
  ShownReport s(report, 4);
  auto* page = dynamic_cast<parts::Scroll*>(s.page(4));
  ASSERT_NE(page, nullptr);
  QWidget* rail = s.view().rail;
  parts::Scroll* railScroll = nullptr;
  // Climbs from the rail to its nearest Scroll ancestor; the pointer stays null if the top is
  // reached without one.
  for (QWidget* w = rail; w != nullptr && railScroll == nullptr; w = w->parentWidget()) {
    railScroll = dynamic_cast<parts::Scroll*>(w);
  }
  ASSERT_NE(railScroll, nullptr) << "the rail sits in a scroll of its own";
  EXPECT_NE(railScroll, page);
  // The button sits in the upper block with the verdict, so its position serves as the mark the
  // page must be below.
  const QPoint verdict = s.view().Again->mapTo(s.screen.Screen, QPoint(0, 0));
  const QPoint top = page->mapTo(s.screen.Screen, QPoint(0, 0));
  EXPECT_GT(top.y(), verdict.y()) << "the page stands under the verdict";
  // 820 is the screen height that ShownReport sets, so the page's lower edge must meet the
  // screen's.
  EXPECT_EQ(page->mapTo(s.screen.Screen, QPoint(0, page->height())).y(), 820) << "and reaches the bottom";
  EXPECT_EQ(railScroll->mapTo(s.screen.Screen, QPoint(0, 0)).y(), top.y());
  EXPECT_EQ(railScroll->width(), 264);
}

TEST(Report, EveryReportTextIsShownAsWritten) {
  const std::string img = "<img src=file:///etc/hostname>";
  const std::string bold = "<b>bold</b><img src=x>";
  std::string json = Sample();
  for (const char* from : {"https://a.example/", "The handshake failed.", "Trust matrix", "No store trusts the chain.",
                           "/usr/lib/python3/certifi/cacert.pem", "cat ca.pem >> cacert.pem"}) {
    // Only the first occurrence changes, and the old text stays after the tag. The tag has no
    // quotes, so the JSON stays valid.
    json.replace(json.find(from), std::string(from).size(), img + from);
  }
  json.replace(json.find("second"), 6, bold);
  json.replace(json.find("odd_reason"), 10, "<i>odd</i>");
  model::Report report = Decoded(json);

  // Row 0 is opened so that the store's command is shown. The two choices below build pages 2 and
  // 1, which page(i) needs to exist.
  ShownReport s(report, 5, 0);
  s.view().rail->Choose(2);
  s.view().rail->Choose(1);
  std::vector<std::string> words;
  // Read page by page, so that a text is found whether or not its page is the one on display.
  for (int i : {5, 2, 1}) {
    std::vector<std::string> page = Words(s.page(i));
    words.insert(words.end(), page.begin(), page.end());
  }
  std::vector<std::string> screen = Words(s.screen.Screen);
  words.insert(words.end(), screen.begin(), screen.end());
  for (const std::string& want :
       {img + "https://a.example/", img + "The handshake failed.", img + "Trust matrix",
        img + "No store trusts the chain.", img + "/usr/lib/python3/certifi/cacert.pem",
        img + "cat ca.pem >> cacert.pem", bold, std::string("<i>odd</i>")}) {
    EXPECT_NE(std::find(words.begin(), words.end(), want), words.end()) << want;
  }
  // A QLabel guesses its text format by default and would render such tags, so the screen must
  // have none at all.
  EXPECT_TRUE(s.screen.Screen->findChildren<QLabel*>().isEmpty()) << "no label that could read markup";
}

}  // namespace
}  // namespace vantrel::gui::screens
