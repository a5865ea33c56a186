/*
 * Builds the gallery's pages and cards and checks what they show: the palette's ratios, the order
 * of pages, how text fits, and how lists, boxes, dialogs and copy buttons answer keys. Most tests
 * build one piece, hold it in a unique_ptr, lay it out where sizes matter, then gather its words
 * or its widgets by type and compare them in order. Pages that need a report get the built-in
 * example. The locale belongs to the whole process, so the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "internal/gui/catalogue/gallery.hpp"
#include "internal/gui/catalogue/palette.hpp"
#include "internal/gui/catalogue/parts_page.hpp"
#include "internal/gui/catalogue/states.hpp"
#include "internal/gui/catalogue/tools_page.hpp"
#include "internal/gui/parts/copy_button.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/field_note.hpp"
#include "internal/gui/parts/limited_entry.hpp"
#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/parts/tool_list.hpp"
#include "internal/gui/window/start_up.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::catalogue {
namespace {

using parts::testing::All;
using parts::testing::LayOut;
using parts::testing::Words;

// The example the program carries; the pages take its six layers by position.
model::Report Example() {
  // EXPECT is used because ASSERT cannot stand in a function that returns a value; a failed decode
  // is reported and an empty Report goes back.
  auto report = model::Decode(model::Example());
  EXPECT_TRUE(report.has_value());
  EXPECT_EQ(report.value_or(model::Report{}).Layers.size(), 6u);
  return report.value_or(model::Report{});
}

bool Has(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The measured ratios of the palette as it stands, in the order of Pairs.
TEST(Pairs, MeasureEveryPairOfThePaletteAndNoneFallsShort) {
  // Compared by position, so a pair added or moved in Pairs shifts the ones after it. The groups
  // add up to 5 + 4 + 1 + 4 * 8 + 3 + 3 + 2 + 4 + 1 + 1 = 56 pairs.
  const double want[] = {
      14.47, 13.14, 11.57, 10.34, 15.14,  // ink
      7.24,  6.58,  5.79,  5.17,          // ink.muted
      6.22,                               // ink.faint
      9.22,  7.06,  8.38,  6.30,  7.37,  5.51, 6.59, 9.22,  // status.pass
      9.13,  6.95,  8.30,  6.26,  7.30,  5.50, 6.53, 9.13,  // status.warn
      8.00,  6.29,  7.26,  5.63,  6.39,  4.95, 5.72, 8.00,  // status.fail
      8.53,  6.58,  7.75,  5.88,  6.82,  5.13, 6.10, 8.53,  // status.unknown
      4.73,  5.47,  6.49,                 // accent.on
      3.34,  3.68,  3.85,                 // edge.control
      3.41,  3.76,                        // accent
      8.43,  7.66,  6.74,  8.82,          // focus
      8.43,                               // focus.on
      4.65,                               // chosen
  };
  const std::vector<Pair> pairs = Pairs();
  // The loop below indexes `want` by the pair's position, so a differing count must end the test
  // here.
  ASSERT_EQ(pairs.size(), std::size(want));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    // The table holds two decimals: a ratio of 14.468 becomes 1447 / 100 = 14.47. The 1e-9 only
    // absorbs floating-point error.
    EXPECT_NEAR(std::round(p.Ratio * 100) / 100, want[i], 1e-9) << i << " " << p.Front << " on " << p.Back;
    // The unrounded ratio is held against the need, so 4.496 would fail 4.5 although it rounds to
    // 4.50.
    EXPECT_GE(p.Ratio, p.Need) << p.Front << " on " << p.Back;
  }
  // Ties positions to names, which the ratios alone cannot do. The ink groups fill 0 to 9,
  // status.pass 10 to 17, status.warn 18 to 25 and status.fail 26 to 33, so 31 is the sixth
  // status.fail pair.
  const struct {
    std::size_t at;
    const char* front;
    const char* back;
    double need;
  } named[] = {{0, "ink", "page", 4.5},
               {31, "status.fail", "its tint on raised", 4.5},
               {33, "ink.onstatus", "status.fail", 3},
               {45, "edge.control", "surface", 3},
               {54, "focus.on", "focus", 4.5},
               {55, "chosen", "raised", 3}};
  for (const auto& n : named) {
    EXPECT_EQ(pairs[n.at].Front, n.front) << n.at;
    EXPECT_EQ(pairs[n.at].Back, n.back) << n.at;
    EXPECT_EQ(pairs[n.at].Need, n.need) << n.at;
  }
}

// How many pixels of the line are drawn exactly in the role's colour.
int Painted(QWidget* line, look::Role role) {
  LayOut(line, 800);
  const QImage image = parts::testing::Shot(*line);
  const QColor colour = look::Colour(role);
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    // A match adds 1. Blended pixels at a glyph's edge do not match, so callers ask only whether
    // the count is above zero.
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  }
  return n;
}

TEST(Pairs, ADarkenedInkFailsItsLinesAndOnlyThem) {
  auto darker = [](const look::Role& role) {
    // The name is compared whole, so ink.muted, ink.faint and ink.onstatus keep their own colours.
    return role.String() == "ink" ? QColor(0x55, 0x58, 0x5c) : look::Colour(role);
  };
  const std::vector<Pair> pairs = Pairs(darker);
  ASSERT_EQ(pairs.size(), 56u);
  for (const Pair& p : pairs) {
    std::unique_ptr<QWidget> line(pairLine(p));
    const bool fails = p.Front == "ink";
    EXPECT_EQ(p.Ratio < p.Need, fails) << p.Front << " on " << p.Back << " " << p.Ratio;
    // This holds for pairs about the status colours too: a passing status.fail pair may show no
    // pixel of status.fail, so a line paints that colour for its verdict alone.
    EXPECT_EQ(Painted(line.get(), "status.fail") > 0, fails) << p.Front << " on " << p.Back;
    EXPECT_EQ(Painted(line.get(), "status.pass") > 0, !fails) << p.Front << " on " << p.Back;
  }
}

TEST(Pairs, LinesReadTheSameUnderADecimalCommaLocale) {
  // glibc looks for locales in LOCPATH, so it has to be set before setlocale asks for the German
  // one.
  setenv("LOCPATH", VANTREL_BINARY_DIR "/locale", 1);
  // Copied into a string, because a later setlocale call may overwrite the text the pointer leads
  // to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    // A setlocale that fails leaves the locale unchanged, so only the variable needs undoing.
    unsetenv("LOCPATH");
    GTEST_SKIP() << "no German locale could be built here";
  }
  const std::vector<Pair> pairs = Pairs();
  std::unique_ptr<QWidget> words(pairLine(pairs[0]));
  // Pair 45 is edge.control on surface with a need of 3, which brings out the other wording and
  // the decimal in 3.0.
  std::unique_ptr<QWidget> shape(pairLine(pairs[45]));
  // Both lines were built under the German locale, which is what counts; their texts can be read
  // after it is gone.
  std::setlocale(LC_ALL, before.c_str());
  unsetenv("LOCPATH");
  EXPECT_EQ(Words(words.get()), (std::vector<std::string>{"14.47", "needs 4.5 words", "ink  /  page"}));
  EXPECT_EQ(Words(shape.get()),
            (std::vector<std::string>{"3.34", "needs 3.0 edge or mark", "edge.control  /  surface"}));
}

TEST(Palette, SwatchRowsNameTheRoleAndItsValue) {
  // The last two cases, a role with an unknown name and an empty role, both show no name and the
  // colour #ff00ff.
  const struct {
    look::Role role;
    const char* name;
    const char* hex;
  } cases[] = {{"page", "page", "#16181c"},
               {"accent.on", "accent.on", "#ffffff"},
               {look::Role::Named("no.such.role"), "", "#ff00ff"},
               {{}, "", "#ff00ff"}};
  for (const auto& c : cases) {
    std::unique_ptr<QWidget> row(swatchRow(c.role));
    EXPECT_EQ(Words(row.get()), (std::vector<std::string>{c.name, c.hex})) << c.name;
  }
}

TEST(Gallery, OpensFocusedOnTheKeyboardFocusBoxAndAsksForTheWindowsMinimum) {
  window::Frame frame;
  // ShowCatalogue returns an error, which is false when the window was filled.
  ASSERT_FALSE(window::ShowCatalogue(frame, {}));
  EXPECT_EQ(frame.windowTitle().toStdString(), "Vantrel - every part of the window");
  const QSizeF minimum = parts::MinSize(frame.Content());
  EXPECT_GE(minimum.width(), 1000);
  EXPECT_GE(minimum.height(), 640);

  frame.resize(1240, 820);
  frame.show();
  // focusWidget gives the child that holds the focus within this window, whether or not the
  // desktop has made the window active.
  auto* focused = qobject_cast<QLineEdit*>(frame.focusWidget());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->accessibleName(), "keyboard focus");
  EXPECT_EQ(focused->text(), "https://example.com");
  EXPECT_TRUE(focused->isEnabled());
}

TEST(Gallery, TheFourPagesComeInOrder) {
  const model::Report report = Example();
  // Qualified because parts::testing::All, the search for widgets by type, is also in scope here.
  Focusing gallery = catalogue::All(look::Resource{}, report);
  // Owning Object is enough, since Focus points at a box inside it.
  std::unique_ptr<QWidget> content(gallery.Object);
  const std::vector<std::string> words = Words(content.get());
  std::vector<std::size_t> at;
  // The order is read from where each title first stands among the gallery's words.
  for (const char* title : {"Parts", "Tools - every part of a tool's page", "Palette", "Ladder of type"}) {
    auto found = std::find(words.begin(), words.end(), title);
    ASSERT_NE(found, words.end()) << title;
    at.push_back(std::size_t(found - words.begin()));
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // Each palette pair adds one text beginning with "needs ", so the count shows that the whole
  // palette made it into the gallery.
  EXPECT_EQ(std::count_if(words.begin(), words.end(),
                          [](const std::string& w) { return w.starts_with("needs "); }),
            56);
}

TEST(TypeLadder, NamesStayOnOneLineAndSamplesWrapWithinTheirLimit) {
  const model::Report report = Example();
  std::unique_ptr<QWidget> ladder(TypeLadder(report));
  // Far wider than the 820 allowed for a sample, so the sample's own limit decides where it wraps.
  LayOut(ladder.get(), 1600);
  auto face = [&](const std::string& words) -> parts::RichText* {
    for (parts::RichText* t : All<parts::RichText>(ladder.get())) {
      if (t->Words() == words) return t;
    }
    return nullptr;
  };
  parts::RichText* name = face("Caption 12 bold muted");
  ASSERT_NE(name, nullptr);
  // The room on both sides, taken off below to leave the size of the text itself.
  const int room = 2 * parts::room(name);
  // The widest name fits its column whole, on one line.
  EXPECT_LE(parts::MinSize(name->parentWidget()).width(), 220);
  // Names are set at 13, so a height under 26 means a single line.
  EXPECT_LT(name->height() - room, 2 * 13);

  parts::RichText* body = face(report.Layers.at(5).Detail);
  parts::RichText* lead = face(report.Verdict.Sentence);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(lead, nullptr);
  EXPECT_LE(body->width() - room, 820);
  // Body text is set at 14, so more than 28 takes at least two lines.
  EXPECT_GT(body->height() - room, 2 * 14) << "the long sample wraps rather than running wide";
}

TEST(PartsPage, AReportWithoutTrustingOrMachineStoresStillShowsEveryRow) {
  model::Report report = Example();
  for (model::Store& s : report.Layers.at(5).Stores) {
    if (s.Trust == model::TrustYes) s.Trust = model::TrustNo;
  }
  std::unique_ptr<QWidget> card(matrix(report));
  LayOut(card.get(), 1400);
  const std::vector<std::string> words = Words(card.get());
  EXPECT_EQ(std::count(words.begin(), words.end(), "git"), 4) << "the first refusing row, in four states";
  EXPECT_TRUE(Has(words, "pip")) << "the stand-in for a store that trusts";
  EXPECT_TRUE(Has(words, "C:\\Users\\user\\AppData\\Local\\Programs\\A deliberately long folder name\\"
                         "that keeps going\\python.exe"));
  EXPECT_TRUE(Has(words, "REQUESTS_CA_BUNDLE, PATH, py launcher"));
  EXPECT_TRUE(Has(words, "nothing to open"));

  std::unique_ptr<QWidget> commandsCard(commands(report));
  const std::vector<std::string> lines = Words(commandsCard.get());
  EXPECT_TRUE(Has(lines, "just copied"));
  EXPECT_TRUE(Has(lines, "Copied")) << "the second block's button starts copied";
}

TEST(ToolsPage, TheFilteredListShowsOnlyItsNothingFoundLine) {
  std::unique_ptr<QWidget> card(toolList());
  std::vector<parts::ToolList*> lists = All<parts::ToolList>(card.get());
  ASSERT_EQ(lists.size(), 1u);
  parts::ToolList* list = lists[0];
  // The filter hides the chosen tool but does not undo the choice.
  EXPECT_EQ(list->Chosen(), "jwt");
  EXPECT_FALSE(list->Showing("jwt"));
  EXPECT_EQ(Words(list), (std::vector<std::string>{words::T("tools.head"), words::T("tools.nomatch")}));
}

TEST(ToolsPage, TheCodeCardCopiesTheWholeCodeWithItsLineBreaks) {
  std::unique_ptr<QWidget> cards(toolAnswer());
  std::vector<parts::Button*> copy;
  for (parts::Button* b : All<parts::Button>(cards.get())) {
    if (b->Label() == words::T("action.copy")) copy.push_back(b);
  }
  ASSERT_EQ(copy.size(), 1u);
  // Emptied first, so text left by an earlier test cannot pass for a copy.
  QApplication::clipboard()->clear();
  QTest::keyClick(copy[0], Qt::Key_Space);
  const std::string code = sampleCode();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), code);
  EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), 3);
  // Eight rounds of 16 characters give the 128 that the sample code's last value holds.
  std::string x5t;
  while (x5t.size() < 128) x5t += "0123456789abcdef";
  EXPECT_NE(code.find("  \"x5t\": \"" + x5t + "\"\n}"), std::string::npos);
}

TEST(ToolsPage, TheEmptyBoxStillRefusesAPastePastWhatItTakes) {
  std::unique_ptr<QWidget> card(toolInput());
  ASSERT_NE(card, nullptr);
  std::vector<parts::LimitedEntry*> boxes = All<parts::LimitedEntry>(card.get());
  std::vector<parts::FieldNote*> notes = All<parts::FieldNote>(card.get());
  ASSERT_EQ(boxes.size(), 4u);
  ASSERT_EQ(notes.size(), 4u);
  // The boxes are told apart by position: 0 is empty, 1 is filled, 2 shows a refusal and 3 is
  // disabled.
  EXPECT_EQ(boxes[1]->toPlainText().size(), 230);
  EXPECT_FALSE(notes[0]->Refused());
  EXPECT_TRUE(notes[2]->Refused()) << "the box made to show a refused paste";
  EXPECT_FALSE(boxes[3]->isEnabled());

  // One character over the 32768 the box takes. The paste is turned away whole and not cut to fit,
  // so the box stays empty.
  QApplication::clipboard()->setText(QString(32769, u'b'));
  QTest::keyClick(boxes[0], Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(boxes[0]->toPlainText(), "");
  EXPECT_TRUE(notes[0]->Refused());
  QApplication::clipboard()->setText(QString(32768, u'b'));
  QTest::keyClick(boxes[0], Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(boxes[0]->toPlainText().size(), 32768) << "a paste of exactly what it takes";
}

TEST(SaveDialogs, SixDialogsTypedIntoAndPressedOneByOne) {
  std::unique_ptr<QWidget> card(saveDialogs());
  LayOut(card.get(), 1200);
  const std::vector<QLineEdit*> boxes = All<QLineEdit>(card.get());
  // Folder and name of each but the saved one, whose form has given way.
  ASSERT_EQ(boxes.size(), 10u);
  std::vector<QString> before;
  for (QLineEdit* box : boxes) before.push_back(box->text());
  EXPECT_EQ(before[0].toStdString(), "/home/user/Documents/Reports for the ticket");
  EXPECT_EQ(before[1].toStdString(), "vantrel-example.com-20261110T133005Z.html");
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // setText would work on a disabled box too, but nobody could type there.
    if (!boxes[i]->isEnabled()) continue;
    boxes[i]->setText(before[i] + "x");
    // Typing into one box must leave the other nine alone, which shows that the dialogs share no
    // text.
    for (std::size_t j = 0; j < boxes.size(); ++j) {
      EXPECT_EQ(boxes[j]->text(), j == i ? before[j] + "x" : before[j]) << i << " " << j;
    }
    boxes[i]->setText(before[i]);
  }
  // Presses the buttons of all the dialogs before the words are read, so the captions below also
  // show that no press moved a dialog out of its state.
  for (parts::Button* b : All<parts::Button>(card.get())) QTest::keyClick(b, Qt::Key_Space);
  const std::vector<std::string> words = Words(card.get());
  for (const char* caption : {"asking, with the name chosen", "a name that cannot be used",
                              "a file of that name in the folder", "saving",
                              "not saved, in the command line's words", "saved"}) {
    EXPECT_TRUE(Has(words, caption)) << caption;
  }
  EXPECT_TRUE(Has(words, "moving the finished report to /home/user/Documents/Reports for the ticket/"
                         "vantrel-example.com-20261110T133005Z.html: permission denied"));
  // The path is the folder and the name from the first dialog's boxes, joined by a slash.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "/home/user/Documents/Reports for the ticket/vantrel-example.com-20261110T133005Z.html")
      << "the saved dialog's copy button copies the full path";
}

}  // namespace
}  // namespace vantrel::gui::catalogue
