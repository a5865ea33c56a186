/*
 * Drives the Tools place through its real widgets, with key presses on the buttons and text put in
 * the boxes. Most tests use a wait function that only stores each call, so a test chooses when,
 * and in what order, the answers arrive by calling the stored callback. The last two go through
 * the whole window with a port that blocks until it is released or its context ends, which covers
 * switching places and closing during a run.
 */
#include "internal/gui/window/tools_place.hpp"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "internal/gui/flow/tool_request.hpp"
#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/window/frame.hpp"
#include "internal/gui/window/held_test.hpp"
#include "internal/gui/window/window.hpp"

namespace vantrel::gui::window {
namespace {

using parts::testing::Words;
using screens::ToolPage;

// A tool document of `tool` whose one note is `note`.
std::string Document(std::string_view tool, std::string_view note) {
  // The version matches the one Place gives its controller. A document naming another version is
  // not drawn, as the "old vantrel" case below shows.
  return std::string(R"({"schema_version":"1.0","program":{"name":"vantrel","version":"0.3.0"},"tool":")") +
         std::string(tool) + R"(","evaluated_at":"2026-01-01T00:00:00Z","notes":[")" + std::string(note) +
         R"("],"checks":[],"data":{},"view":[]})";
}

flow::Process Answered(std::string_view tool, std::string_view note) {
  return {.Out = Document(tool, note), .Code = 0};
}

// A Tools place already on display, with its runs held back. The frame and the held list are
// declared before the controller because its arguments refer to them; members are built in that
// order and destroyed in reverse.
struct Place {
  Frame frame;
  std::vector<Held> held;
  int shows = 0;
  ToolsPlace tools{{}, "0.3.0", std::make_shared<NoPort>(), HoldInto(held),
                   [this](QWidget* page, std::vector<screens::Link>, parts::Tabs*) {
                     ++shows;
                     frame.SetContent(page);
                   }};

  // Showing the place here makes shows 1 before a test begins.
  Place() {
    frame.resize(1240, 820);
    tools.showTools();
  }
  ToolPage& page(const std::string& tool) { return *tools.View()->Pages.at(tool); }
  void fill(const std::string& tool, const std::string& input, const QString& text) {
    page(tool).Inputs.at(input)->setPlainText(text);
  }
  void tap(parts::Button* button) { QTest::keyClick(button, Qt::Key_Space); }
  // Fills the tool's one box and taps Run.
  void start(const std::string& tool, const std::string& input, const QString& text) {
    fill(tool, input, text);
    tap(page(tool).Run);
  }
};

// Compares whole entries, not parts of them: "first" is found only if some entry of the answer is
// exactly that text.
bool Says(const ToolPage& page, std::string_view word) {
  const std::vector<std::string> words = Words(page.Answer());
  return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(ToolsPlace, BuildsOnceAndRunEnabledOnlyWhenThePageCanBeSent) {
  Place p;
  p.tools.showTools();
  // One showing came from the fixture and one from the line above. The second finds the view
  // already built.
  EXPECT_EQ(p.shows, 2);
  ToolPage& cert = p.page("cert");
  ToolPage& noproxy = p.page("noproxy");
  EXPECT_FALSE(cert.Run->isEnabled());
  EXPECT_FALSE(noproxy.Run->isEnabled());
  p.fill("noproxy", "address", "10.0.0.1");
  EXPECT_TRUE(noproxy.Run->isEnabled()) << "an empty NO_PROXY list may be sent";
  p.fill("cert", "certificates", "x");
  EXPECT_TRUE(cert.Run->isEnabled());
  // Too much text disables Run just as an empty box does.
  p.fill("cert", "certificates", QString(32769, u'x'));
  EXPECT_FALSE(cert.Run->isEnabled()) << "past the box's limit";
}

TEST(ToolsPlace, ADoubleTapStartsOneRunWithTheRequestOnStandardInput) {
  Place p;
  ToolPage& noproxy = p.page("noproxy");
  p.fill("noproxy", "address", "10.0.0.1");
  p.tap(noproxy.Run);
  // The first tap disabled the button, so this key press has no effect. The direct call after it
  // gets past the button and has to be stopped by the controller's own check for a filed run.
  p.tap(noproxy.Run);
  noproxy.Run->OnTapped();
  ASSERT_EQ(p.held.size(), 1u);
  EXPECT_EQ(p.held[0].args, flow::ToolArgs("noproxy"));
  // The list box was never filled, and it is sent as an empty text rather than left out.
  EXPECT_EQ(p.held[0].input,
            R"({"schema_version":"1.0","tool":"noproxy","inputs":{"address":{"text":"10.0.0.1"},"list":{"text":""}}})");
  ASSERT_TRUE(p.held[0].ctx.Remaining().has_value());
  EXPECT_LE(*p.held[0].ctx.Remaining(), flow::ToolLimit);
  // The deadline started at the tap, so slightly less than the full limit remains. Five seconds of
  // slack allow for a slow machine.
  EXPECT_GT(*p.held[0].ctx.Remaining(), flow::ToolLimit - std::chrono::seconds(5));
  EXPECT_FALSE(noproxy.Run->isEnabled());
  EXPECT_TRUE(Says(noproxy, "Reading what you gave it..."));

  // Edits while it runs leave the run alone.
  p.fill("noproxy", "address", "10.0.0.2");
  // The page could be sent as it stands; only the run still on file keeps the button disabled.
  EXPECT_FALSE(noproxy.Run->isEnabled());
  p.held[0].done(Answered("noproxy", "first"));
  EXPECT_TRUE(Says(noproxy, "first"));
  EXPECT_TRUE(noproxy.Run->isEnabled());
  EXPECT_TRUE(p.held[0].ctx.Done()) << "the deadline was released";
}

// Clear forgets the first run, so its answer must be dropped whether it comes before or after the
// second one. The loop tries both orders.
TEST(ToolsPlace, ClearThenRunShowsOnlyTheSecondAnswer) {
  for (bool firstAnswersLast : {false, true}) {
    Place p;
    ToolPage& jwt = p.page("jwt");
    p.fill("jwt", "token", "a.b.c");
    p.tap(jwt.Run);
    p.tap(jwt.Clear);
    EXPECT_TRUE(p.held[0].ctx.Done()) << "Clear stops the run";
    EXPECT_EQ(jwt.Inputs.at("token")->toPlainText(), "");
    EXPECT_FALSE(jwt.Run->isEnabled());
    EXPECT_TRUE(Says(jwt, std::string(words::Tool("jwt").Ready)));
    p.fill("jwt", "token", "d.e.f");
    p.tap(jwt.Run);
    ASSERT_EQ(p.held.size(), 2u);
    EXPECT_NE(p.held[1].input->find("d.e.f"), std::string::npos);
    if (firstAnswersLast) {
      p.held[1].done(Answered("jwt", "second"));
      p.held[0].done(Answered("jwt", "first"));
    } else {
      // Clear erased the only lasting reference to this run's record, so the callback finds
      // nothing and the page goes on showing the second run.
      p.held[0].done(Answered("jwt", "first"));
      EXPECT_TRUE(Says(jwt, "Reading what you gave it...")) << "the killed run's answer is dropped";
      p.held[1].done(Answered("jwt", "second"));
    }
    EXPECT_TRUE(Says(jwt, "second")) << firstAnswersLast;
    EXPECT_FALSE(Says(jwt, "first")) << firstAnswersLast;
    EXPECT_TRUE(jwt.Run->isEnabled());
  }
}

// Runs are filed by tool, so a second tool can start while the first is busy, and answers in the
// opposite order still reach their own pages.
TEST(ToolsPlace, TwoToolsRunAtOnceAndEachPageShowsItsOwnAnswer) {
  Place p;
  p.start("cert", "certificates", "pem");
  p.start("jwt", "token", "a.b.c");
  ASSERT_EQ(p.held.size(), 2u);
  EXPECT_EQ(p.held[0].args[1], "cert");
  EXPECT_EQ(p.held[1].args[1], "jwt");
  p.held[1].done(Answered("jwt", "a token"));
  EXPECT_TRUE(Says(p.page("jwt"), "a token"));
  EXPECT_TRUE(Says(p.page("cert"), "Reading what you gave it..."));
  // A refusal is printed by the program with exit code 3. The page shows it as a sentence: the
  // program's name is gone, the first letter is a capital and a full stop is added.
  p.held[0].done({.Printed = "vantrel: the input is empty\n", .Code = 3});
  EXPECT_TRUE(Says(p.page("cert"), "The input is empty."));
  EXPECT_TRUE(Says(p.page("jwt"), "a token"));
}

// Each case ends a run in a different way and names one text the page must then show. A cancelled
// run is not reported as a problem: the page goes back to its opening instruction.
TEST(ToolsPlace, EveryEndingOfARunShowsOnItsPage) {
  const struct {
    const char* name;
    flow::Process process;
    const char* says;
  } cases[] = {
      {"overran", {.Code = -1, .Stopped = base::DeadlineExceeded}, "The tool did not finish in time"},
      {"crashed", {.Code = 1}, "The tool stopped without an answer"},
      {"cancelled", {.Code = -1, .Stopped = base::Canceled}, "Paste a certificate or a chain and press Decode. It is read here, on this machine, and sent nowhere."},
      {"old vantrel", {.Out = R"({"schema_version":"1.0","program":{"name":"vantrel","version":"0.2.9"},"tool":"cert","notes":[],"checks":[],"data":{},"view":[]})"},
       "This window is 0.3.0 and the vantrel beside it says 0.2.9, so its answer is not drawn."},
  };
  for (const auto& c : cases) {
    Place p;
    p.start("cert", "certificates", "pem");
    ASSERT_EQ(p.held.size(), 1u);
    p.held[0].done(c.process);
    EXPECT_TRUE(Says(p.page("cert"), c.says)) << c.name;
    // The box keeps its text and the run is off file, so the same input can be sent again after
    // any of these endings.
    EXPECT_TRUE(p.page("cert").Run->isEnabled()) << c.name;
  }
}

TEST(ToolsPlace, ClosedStopsEveryRunAndDropsTheirAnswers) {
  Place p;
  p.start("cert", "certificates", "pem");
  p.start("jwt", "token", "a.b.c");
  p.tools.closed();
  EXPECT_TRUE(p.held[0].ctx.Done());
  EXPECT_TRUE(p.held[1].ctx.Done());
  // The stored callback can still be called after closing, but the records are gone, so the page
  // stays as it was.
  p.held[0].done(Answered("cert", "late"));
  EXPECT_FALSE(Says(p.page("cert"), "late"));
}

TEST(ToolsPlace, TheFirstBoxOfThePageOnDisplayTakesTheFocus) {
  Place p;
  EXPECT_EQ(p.frame.focusWidget(), p.page("cert").Inputs.at("certificates"));
  p.tools.View()->List->Choose("noproxy");
  // Takes the Tools page off display, so that the next call has to put it back and set the focus
  // itself.
  p.frame.SetContent(new QWidget);
  p.tools.showTools();
  // For this tool the first box is the list, not the address, and the page chosen earlier is still
  // the one on display.
  EXPECT_EQ(p.frame.focusWidget(), p.page("noproxy").Inputs.at("list"));
}

// A port whose runs end only when released, or when their context ends.
class ReleasedPort final : public flow::Port {
 public:
  // Blocks its caller, so it has to run on a thread other than the test's, which calls Release()
  // later. The lock is dropped during each wait of up to 5 ms so that Release() can take it.
  flow::Process Run(const base::Context& ctx, const std::vector<std::string>& args,
                    const std::optional<std::string>&) const override {
    std::unique_lock lock(mu_);
    while (!released_ && !ctx.Done()) {
      lock.unlock();
      ctx.WaitFor(std::chrono::milliseconds(5));
      lock.lock();
    }
    // An ended context wins over a release, so a run that saw both reports that it was stopped.
    if (ctx.Done()) return {.Code = -1, .Stopped = ctx.Err()};
    return Answered(args[1], "released");
  }
  void Release() {
    std::lock_guard lock(mu_);
    released_ = true;
  }

 private:
  mutable std::mutex mu_;
  bool released_ = false;
};

TEST(MainWindow, ToolsKeepTheirRunAcrossPlacesAndTheFirstBoxTakesTheFocus) {
  Frame frame;
  frame.resize(1240, 820);
  auto port = std::make_shared<ReleasedPort>();
  std::unique_ptr<MainWindow> main = NewWindow(frame, {}, "0.3.0", false, port);
  main->showStart();
  main->goTo(screens::PlaceTools);
  ToolPage& jwt = *main->tools().View()->Pages.at("jwt");
  main->tools().View()->List->Choose("jwt");
  jwt.Inputs.at("token")->setPlainText("a.b.c");
  QTest::keyClick(jwt.Run, Qt::Key_Space);

  main->goTo(screens::PlaceDiagnose);
  // Leaving Tools puts the diagnosis page in the window and the focus in its address box, while
  // the tool's run goes on.
  EXPECT_NE(frame.Content(), main->tools().View()->Pages.at("jwt")->Object());
  EXPECT_EQ(frame.focusWidget(), main->form().Address);
  main->goTo(screens::PlaceTools);
  EXPECT_EQ(frame.focusWidget(), jwt.Inputs.at("token"));
  EXPECT_TRUE(Says(jwt, "Reading what you gave it..."));
  EXPECT_EQ(jwt.Inputs.at("token")->toPlainText(), "a.b.c");

  port->Release();
  // Waiting this way keeps handling events, which lets the answer reach the page. It returns as
  // soon as the text appears, and 30 s is only the upper bound.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Says(jwt, "released"); }, 30000));
}

TEST(MainWindow, ClosingStopsAToolRunAndJoinsIt) {
  Frame frame;
  auto port = std::make_shared<ReleasedPort>();
  std::unique_ptr<MainWindow> main = NewWindow(frame, {}, "0.3.0", false, port);
  main->showStart();
  main->goTo(screens::PlaceTools);
  ToolPage& cert = *main->tools().View()->Pages.at("cert");
  cert.Inputs.at("certificates")->setPlainText("pem");
  QTest::keyClick(cert.Run, Qt::Key_Space);
  // Returns only once the held run has seen its context end.
  main->closed();
  // Handles events for a moment, so that an answer already on its way could arrive. The page must
  // still show its running text, because closing forgot the run.
  QTest::qWait(20);
  EXPECT_TRUE(Says(cert, "Reading what you gave it..."));
}

}  // namespace
}  // namespace vantrel::gui::window
