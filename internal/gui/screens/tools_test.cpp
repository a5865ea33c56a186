/*
 * Drives the tools screen, its pages and ToolInput as real widgets, then reads back the words they
 * show. Each test that needs the screen builds its own Place, so no search, choice or answer
 * carries over to the next; the clipboard is shared, and a test fills it before relying on it.
 * Pages are found by tool id in view.Pages, and their boxes and notes by input id. Answers,
 * refusals and problems are handed straight to a page's Show methods, so these tests wait for no
 * run.
 */
#include "internal/gui/screens/tools.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::testing::Words;

namespace spec = vantrel::tool::spec;

bool Has(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Goes through the clipboard and Ctrl+V so that the box's own handling of a paste is tested;
// setPlainText would get past the limit. Whatever the clipboard held is lost.
void Paste(QWidget* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Owns a laid-out screen for one test. The order of the members matters, because view is bound to
// what screen holds. The destructor deletes the root widget, so view and the pages must not be
// used after the Place is gone, and a copy would delete the widget twice.
struct Place {
  ToolsScreen screen = Tools({}, "0.3.0");
  ToolsView& view = *screen.View;
  Place() { parts::testing::LayOut(screen.Screen, 1240); }
  ~Place() { delete screen.Screen; }
};

TEST(Tools, ListsTheToolsByCategoryWithTheCertificateDecoderOnDisplay) {
  Place p;
  std::vector<std::string> words = Words(p.view.List);
  const std::vector<std::string> want = {"Certificates", "Certificate decoder", "CSR decoder", "Proxy",
                                         "NO_PROXY tester", "Tokens", "JWT decoder"};
  // Keeps the order and the repeats of the list's own words and drops those not in want, so the
  // comparison checks order and duplicates but ignores other text in the list.
  std::vector<std::string> found;
  for (const std::string& w : words) {
    if (Has(want, w)) found.push_back(w);
  }
  EXPECT_EQ(found, want);
  EXPECT_EQ(p.view.List->Chosen(), "cert");
  ASSERT_EQ(p.view.Shown(), p.view.Pages.at("cert").get());
  EXPECT_TRUE(Has(Words(p.view.shown), "Certificate decoder"));
  EXPECT_FALSE(Has(Words(p.view.shown), "JWT decoder"));
  EXPECT_TRUE(Has(Words(p.screen.Screen), "Tools"));
  EXPECT_TRUE(Has(Words(p.screen.Screen), words::T("tools.lead")));
}

TEST(Tools, SearchFiltersTheListAndNeverChangesThePage) {
  Place p;
  // The cases run in turn on one screen, so the empty query also proves that a search which hid
  // every tool can be undone. Neither "X509" nor "chain pem" occurs in the title "Certificate
  // decoder", so the search must look further than titles.
  const struct {
    const char* query;
    std::vector<std::string> showing;
  } cases[] = {
      {"X509", {"cert"}},
      {"chain pem", {"cert"}},
      {"proxy", {"noproxy"}},
      {"zebra", {}},
      {"", {"cert", "csr", "noproxy", "jwt"}},
  };
  for (const auto& c : cases) {
    p.view.List->Search->setText(c.query);
    std::vector<std::string> showing;
    // The ids come out in the order of spec::All, so the expected lists above must keep that order
    // too.
    for (const spec::Tool& tool : spec::All()) {
      if (p.view.List->Showing(tool.ID)) showing.push_back(tool.ID);
    }
    EXPECT_EQ(showing, c.showing) << c.query;
    const std::vector<std::string> words = Words(p.view.List);
    // A heading shows only while a tool under it does. Looking for "cert" alone is enough for
    // Certificates because no case shows csr without it.
    EXPECT_EQ(Has(words, "Certificates"), Has(c.showing, "cert")) << c.query;
    EXPECT_EQ(Has(words, "Tokens"), Has(c.showing, "jwt")) << c.query;
    EXPECT_EQ(Has(words, "No tool matches what is typed above."), c.showing.empty()) << c.query;
    EXPECT_EQ(p.view.Shown(), p.view.Pages.at("cert").get()) << c.query;
  }
  // The last query was empty, so jwt is listed again; choosing is what changes the page.
  p.view.List->Choose("jwt");
  EXPECT_TRUE(Has(Words(p.view.shown), "JWT decoder"));
  EXPECT_FALSE(Has(Words(p.view.shown), "Certificate decoder"));
}

TEST(ToolPage, ReadyNeedsEveryBoxThatMayNotBeEmpty) {
  Place p;
  ToolPage& noproxy = *p.view.Pages.at("noproxy");
  EXPECT_FALSE(noproxy.Ready());
  noproxy.Inputs.at("address")->setPlainText("10.0.0.1");
  EXPECT_TRUE(noproxy.Ready()) << "the list may be empty";
  // An empty box still has its entry in the request, with an empty string as its value.
  EXPECT_EQ(noproxy.Request(), (std::map<std::string, std::string>{{"address", "10.0.0.1"}, {"list", ""}}));
  // 40000 one-byte letters are over the limit of 32768, yet setPlainText puts them in. Ready
  // therefore has to measure the text itself and cannot count on the box having refused it.
  noproxy.Inputs.at("list")->setPlainText(QString(40000, u'x'));
  EXPECT_FALSE(noproxy.Ready()) << "text the program sets past the limit";
  noproxy.ClearInputs();
  EXPECT_EQ(noproxy.Request(), (std::map<std::string, std::string>{{"address", ""}, {"list", ""}}));
  EXPECT_FALSE(p.view.Pages.at("cert")->Ready());
}

TEST(ToolPage, ABoxRefusesWhatWouldPassItsLimitAndSaysWhy) {
  Place p;
  const struct {
    const char* tool;
    const char* input;
    const char* sentence;
  } cases[] = {
      {"cert", "certificates",
       "This box takes at most 32 KiB, so that was not put in. The command line reads up to 256 KiB from a file: vantrel tool cert --file <file>"},
      {"noproxy", "address",
       "This box takes at most 32 KiB, so that was not put in. The command line reads up to 64 KiB from a file: vantrel tool noproxy --address-file <file>"},
  };
  for (const auto& c : cases) {
    ToolPage& page = *p.view.Pages.at(c.tool);
    parts::LimitedEntry* box = page.Inputs.at(c.input);
    parts::FieldNote* note = page.Notes.at(c.input);
    // 40960 bytes against a limit of 32768: the paste is refused whole, not cut to fit, so the box
    // stays empty.
    Paste(box, QString(40 * 1024, u'a'));
    EXPECT_EQ(box->toPlainText(), "") << c.tool;
    EXPECT_TRUE(note->Refused()) << c.tool;
    EXPECT_EQ(Words(note), std::vector<std::string>{c.sentence}) << c.tool;
    // Bytes count, not characters: 16384 two-byte letters fill the box.
    box->setPlainText(QString(16384, u'\u00e9'));
    // The text is now exactly 16384 * 2 = 32768 bytes, and one more "a" would make 32769. The
    // caret goes to the end so that the Backspace below has a letter to remove.
    box->moveCursor(QTextCursor::End);
    // Drops any refusal left by the paste, so the one checked below comes from the typed key.
    note->Clear();
    QTest::keyClicks(box, "a");
    EXPECT_EQ(box->toPlainText().size(), 16384) << c.tool;
    EXPECT_TRUE(note->Refused()) << c.tool;
    // The next edit that is taken brings the hint back.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_FALSE(note->Refused()) << c.tool;
  }
}

// One note, one check and a block of each of three kinds. The two field rows cover a row without
// remark and status and a row with both.
spec::Document Answer() {
  spec::Document d;
  d.Notes = {"Took off the quotes around the input."};
  d.Checks = {{"expiry", core::status::Status("WARN"), "It ends in 3 days."}};
  d.View = {
      {.Kind = "code", .Title = "Header", .Language = "json", .Body = "{\n  \"alg\": \"none\"\n}"},
      {.Kind = "fields",
       .Title = "Names",
       .Fields = std::vector<spec::DocumentField>{{"Subject", "CN=a", std::nullopt, std::nullopt},
                                                   {"Key", "RSA", "weak", core::status::Status("FAIL")}}},
      {.Kind = "text", .Title = "About", .Body = "Plain words."},
  };
  return d;
}

TEST(ToolPage, AnAnswerIsItsNotesChecksAndOneCardPerBlock) {
  Place p;
  ToolPage& page = *p.view.Pages.at("jwt");
  page.ShowAnswer(Answer());
  // The order is fixed: notes, checks, then the blocks as given. A check shows its sentence and
  // status but not its name, so "expiry" is absent, and only the code block brings a Copy.
  EXPECT_EQ(Words(page.Answer()),
            (std::vector<std::string>{"Before reading it", "Took off the quotes around the input.", "Checks",
                                      "It ends in 3 days.", "WARN", "Header", "Copy", "{\n  \"alg\": \"none\"\n}",
                                      "Names", "Subject", "CN=a", "Key", "RSA", "weak", "FAIL", "About",
                                      "Plain words."}));
  auto buttons = parts::testing::All<parts::Button>(page.Answer());
  ASSERT_EQ(buttons.size(), 1u);
  QTest::keyClick(buttons[0], Qt::Key_Space);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "{\n  \"alg\": \"none\"\n}");

  // An empty document must clear the previous answer and leave no bare headings behind.
  page.ShowAnswer(spec::Document{});
  EXPECT_TRUE(Words(page.Answer()).empty());
}

// The states follow one another on the same page with no clearing between them, so each exact
// match proves that the words of the state before are gone.
TEST(ToolPage, EachStateReplacesTheAnswerArea) {
  Place p;
  ToolPage& page = *p.view.Pages.at("cert");
  EXPECT_EQ(Words(page.Answer()), std::vector<std::string>{std::string(words::Tool("cert").Ready)});
  page.ShowRunning();
  EXPECT_EQ(Words(page.Answer()), std::vector<std::string>{"Reading what you gave it..."});
  page.ShowRefusal("The token is empty.");
  EXPECT_EQ(Words(page.Answer()),
            (std::vector<std::string>{"This cannot be read", "The token is empty.",
                                      "Check what was pasted - the whole of it, and nothing else - and try again."}));
  // The printed text is passed last but shown before "D", what to do about it.
  page.ShowProblem("T", "W", "D", "printed");
  EXPECT_EQ(Words(page.Answer()), (std::vector<std::string>{"T", "W", words::T("problem.printed"), "printed", "Copy", "D"}));
}

TEST(ToolPage, ARefusalOnALongPageComesIntoViewAndRunningStaysPut) {
  Place p;
  ToolPage& page = *p.view.Pages.at("cert");
  // A height of 200 makes the page longer than its view; without that the bar could not move and
  // the test would prove nothing.
  page.Object()->resize(800, 200);
  page.Object()->Place();
  QScrollBar* bar = page.Object()->verticalScrollBar();
  page.ShowRunning();
  EXPECT_EQ(bar->value(), 0);
  page.ShowRefusal("The input is empty.");
  EXPECT_GT(bar->value(), 0);
  const std::optional<QPointF> at = parts::placeIn(page.Object()->Content(), page.Answer());
  ASSERT_TRUE(at.has_value());
  // The bar's value is the content height hidden above the view, so it must not pass the top of
  // the answer.
  EXPECT_LE(bar->value(), at->y());
}

TEST(ToolInput, BuildsOneInputAsAPageDoes) {
  // The index counts from 0: noproxy has two inputs, so 1 is the last and 2, tried below, is past
  // the end.
  std::optional<ToolField> f = ToolInput("noproxy", 1);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->Box->accessibleName(), "Address");
  EXPECT_EQ(f->Box->placeholderText(), "https://intranet.example:8443");
  EXPECT_EQ(f->Box->Limit, 32768);
  EXPECT_TRUE(Has(Words(f->Field), "Address"));
  EXPECT_EQ(f->Refusal,
            "This box takes at most 32 KiB, so that was not put in. The command line reads up to 64 KiB from a file: vantrel tool noproxy --address-file <file>");
  // The field was put on no screen, so the test has to delete it.
  delete f->Field;
  EXPECT_FALSE(ToolInput("noproxy", 2).has_value());
  EXPECT_FALSE(ToolInput("nothing", 0).has_value());
}

}  // namespace
}  // namespace vantrel::gui::screens
