/*
 * Drives the main window and some of its parts with key presses and direct calls, and puts a port
 * the tests control in the place of vantrel. Opened serves tests that need no run; Driven adds a
 * HeldPort, whose Run blocks on a worker until the test lets it go or its context ends, and a
 * clock moved by hand. A run goes from enter() through the window to the port, and its result
 * comes back through the event loop, so tests wait with settled() or qWaitFor before they read the
 * page. The focus and access tests call InstallAccess before they ask a widget for its accessible
 * interface.
 */
#include "internal/gui/window/window.hpp"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include "internal/gui/parts/limited_entry.hpp"
#include "internal/gui/parts/matrix.hpp"
#include "internal/gui/parts/rail.hpp"
#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/window/access.hpp"
#include "internal/gui/window/held_test.hpp"

namespace vantrel::gui::window {
namespace {

// The frame is declared before the window built on it, because members are destroyed in reverse
// order and the window keeps a pointer to the frame.
struct Opened {
  Frame frame;
  std::unique_ptr<MainWindow> main = NewWindow(frame, {}, "0.3.0", false, std::make_shared<NoPort>());
  Opened() {
    frame.resize(1240, 820);
    main->showStart();
  }
};

// The last step clears the box again, so the button has to follow each change of the text in both
// directions and not just the first one.
TEST(MainWindow, DiagnoseWaitsForAnAddressThatIsNotBlank) {
  Opened o;
  const screens::StartForm& form = o.main->form();
  EXPECT_FALSE(form.Diagnose->isEnabled());
  form.Address->setText("   ");
  EXPECT_FALSE(form.Diagnose->isEnabled());
  form.Address->setText("x");
  EXPECT_TRUE(form.Diagnose->isEnabled());
  form.Address->clear();
  EXPECT_FALSE(form.Diagnose->isEnabled());
}

// The defaults are placeholders and not values: an untouched box still gives an empty string,
// which is how a later step can tell "left alone" from "typed 60".
TEST(StartForm, ControlsShowTheirDefaultsAndAnUntouchedFormIsEmpty) {
  Opened o;
  const screens::StartForm& form = o.main->form();
  ASSERT_EQ(form.typed.size(), 3u);
  EXPECT_EQ(form.typed.at("timeout")->placeholderText(), "60");
  EXPECT_EQ(form.typed.at("probe-timeout")->placeholderText(), "10");
  EXPECT_EQ(form.typed.at("pac-url")->placeholderText(), "http://proxy.example/proxy.pac");
  ASSERT_EQ(form.ticked.count("redact"), 1u);
  EXPECT_TRUE(form.ticked.at("redact")->text().isEmpty());
  EXPECT_EQ(form.ticked.at("redact")->accessibleName(), "Mask names");

  request::Request r = form.Request();
  EXPECT_EQ(r.Address, "");
  // Each option has its key here even when nothing was typed or ticked, so the at() calls further
  // down cannot throw.
  EXPECT_EQ(r.Typed, (std::map<std::string, std::string>{{"pac-url", ""}, {"probe-timeout", ""}, {"timeout", ""}}));
  EXPECT_EQ(r.Ticked, (std::map<std::string, bool>{{"redact", false}}));

  // The blanks around the address come through Request() unchanged; they are taken off later, when
  // the arguments of a run are made.
  form.Address->setText(" https://a.example ");
  form.typed.at("timeout")->setText("30");
  form.ticked.at("redact")->setChecked(true);
  r = form.Request();
  EXPECT_EQ(r.Address, " https://a.example ");
  EXPECT_EQ(r.Typed.at("timeout"), "30");
  EXPECT_TRUE(r.Ticked.at("redact"));
}

TEST(MainWindow, ALinkThatDoesNotOpenShowsItsNoticeUnderIt) {
  Opened o;
  o.frame.show();
  auto* button = parts::NewButton(parts::Kind::Quiet, "GitHub");
  auto* page = new QWidget;
  button->setParent(page);
  // The place is set by hand to give round numbers for the checks below: the right edge is at 900
  // + 120 = 1020 and the lower edge at 10 + 36 = 46.
  button->setGeometry(900, 10, 120, 36);
  std::vector<QUrl> asked;
  o.main->browse = [&](const QUrl& url, beside::Opened done) {
    asked.push_back(url);
    done(base::Error::New("no browser"));
  };
  o.main->showDiagnosis(page, {screens::Link{button, "https://source.example/vantrel"}}, nullptr);

  QTest::keyClick(button, Qt::Key_Space);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].toString(), "https://source.example/vantrel");
  QPointer<QWidget> notice = o.main->notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(parts::testing::Words(notice),
            (std::vector<std::string>{"The page did not open",
                                      "This desktop did not hand it to a browser. Copy the address and open it yourself.",
                                      "https://source.example/vantrel", "Copy"}));
  // The notice must start at y = 50, 4 units below the button, and its left edge plus its width
  // must come to 1020, so a wider text grows to the left and stays under the button.
  EXPECT_EQ(notice->pos(), under(*button, *notice));
  EXPECT_EQ(notice->pos().y(), 10 + 36 + 4);
  EXPECT_EQ(notice->pos().x() + notice->minimumSizeHint().width(), 900 + 120);

  // A second failure replaces the first notice; an address no link has, none.
  QTest::keyClick(button, Qt::Key_Space);
  // A widget given to deleteLater goes only when its DeferredDelete event is handled, and no event
  // loop runs here. Sending those events by hand lets the QPointer to the first notice turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(notice, nullptr);
  QWidget* second = o.main->notice();
  ASSERT_NE(second, nullptr);
  o.main->notVisited("https://elsewhere.example/");
  EXPECT_EQ(o.main->notice(), second);
}

TEST(MainWindow, ALinkThatOpensShowsNothing) {
  Opened o;
  auto* button = parts::NewButton(parts::Kind::Quiet, "Donate");
  // An empty error means the page opened. It is reported before visit returns, so a notice put up
  // by mistake would already be there for the check.
  o.main->browse = [](const QUrl&, beside::Opened done) { done({}); };
  o.main->showDiagnosis(button, {screens::Link{button, "https://support.example/"}}, nullptr);
  o.main->visit("https://support.example/");
  EXPECT_EQ(o.main->notice(), nullptr);
}

// One interface object is kept across the changes to the form, so its state has to be read from
// the button at each call and not remembered from the first.
TEST(Access, ButtonsArePressableByNameAndBoxesNamedByTheirLabels) {
  InstallAccess();
  Opened o;
  o.frame.show();
  const screens::StartForm& form = o.main->form();
  QAccessibleInterface* diagnose = QAccessible::queryAccessibleInterface(form.Diagnose);
  ASSERT_NE(diagnose, nullptr);
  EXPECT_EQ(diagnose->role(), QAccessible::Button);
  EXPECT_EQ(diagnose->text(QAccessible::Name), "Diagnose");
  EXPECT_TRUE(diagnose->state().disabled);
  form.Address->setText("x");
  EXPECT_FALSE(diagnose->state().disabled);

  int taps = 0;
  // The button's own handler is replaced by a counter, so the press is counted here and starts no
  // run.
  form.Diagnose->OnTapped = [&] { ++taps; };
  ASSERT_NE(diagnose->actionInterface(), nullptr);
  EXPECT_EQ(diagnose->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  diagnose->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1);
  form.Address->clear();
  // A disabled widget gets no mouse or key input from Qt, but an accessible action is a direct
  // call that passes by that check, so the action has to look at the enabled state itself.
  diagnose->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1) << "a disabled button was pressed";

  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form.Address);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(QAccessible::Name), "What should Vantrel reach?")
      << "a placeholder sounds like a value";
  EXPECT_EQ(
      QAccessible::queryAccessibleInterface(form.typed.at("timeout"))->text(QAccessible::Name),
      "Time limit");
}

// Qt tells the accessibility layer of every change to a box, and the
// telling asks for the box's interface; a box with nothing to be named by
// once sent that round for ever.
TEST(Access, ABoxWithoutNameOrPlaceholderStaysUnnamed) {
  InstallAccess();
  QLineEdit box("https://example.com");
  // Changing the enabled state is one of the changes Qt announces to the accessibility layer.
  box.setEnabled(false);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
  ASSERT_NE(face, nullptr);
  // The text in the box must not stand in for the missing name, or a value would be read out as a
  // label.
  EXPECT_EQ(face->text(QAccessible::Name), "");
}

}  // namespace
}  // namespace vantrel::gui::window

namespace vantrel::gui::window {
namespace {

using parts::testing::All;
using parts::testing::Words;

// A port whose runs wait until the test lets them go with a prepared
// Process, or until their context ends, which they report as Stopped.
class HeldPort final : public flow::Port {
 public:
  // What one Run was given; an empty input means that no standard input was passed, which differs
  // from passing an empty string.
  struct Call {
    std::vector<std::string> args;
    std::optional<std::string> input;
  };

  // With held false, Run returns at once with whatever Answer() put in place before the run began.
  explicit HeldPort(bool held = true) : held_(held) {}

  // Called on a worker while the test thread uses the other methods, so all the shared fields sit
  // behind mu_. It is const because the window holds its port as const, which is why the call list
  // and the counter are mutable.
  flow::Process Run(const base::Context& ctx, const std::vector<std::string>& args,
                    const std::optional<std::string>& input) const override {
    std::unique_lock lock(mu_);
    calls_.push_back({args, input});
    ++running_;
    while (held_ && !ctx.Done()) {
      // The lock is let go during the wait because Release, Answer, Calls and Running need it on
      // the test thread. It is taken again before held_ is read, and the loop looks at both ways
      // out about every 5 ms.
      lock.unlock();
      ctx.WaitFor(std::chrono::milliseconds(5));
      lock.lock();
    }
    --running_;
    // The answer is copied on the way out and not on entry, so an Answer() given while the run is
    // held still decides its result.
    flow::Process process = answer_;
    // This overwrites any Stopped value in the prepared Process, so the outcome follows the run's
    // own context.
    process.Stopped = ctx.Err();
    return process;
  }

  // Lets every run go with `process`.
  void Release(flow::Process process) {
    std::lock_guard lock(mu_);
    answer_ = std::move(process);
    // held_ stays false from here on, so later runs return at once too. The focus test counts on
    // this for its second run.
    held_ = false;
  }
  // Changes the result without letting a held run go, unlike Release.
  void Answer(flow::Process process) {
    std::lock_guard lock(mu_);
    answer_ = std::move(process);
  }
  std::vector<Call> Calls() const {
    std::lock_guard lock(mu_);
    return calls_;
  }
  // Becomes 1 only once the worker is inside Run, while the flow's phase turns to Running earlier,
  // on the user interface thread. Tests that cancel or close wait for this count, so that a run is
  // really under way.
  int Running() const {
    std::lock_guard lock(mu_);
    return running_;
  }

 private:
  mutable std::mutex mu_;
  mutable std::vector<Call> calls_;
  mutable int running_ = 0;
  bool held_;
  flow::Process answer_;
};

// Holds the port itself as well as giving it to the window, so a test can go on steering and
// asking it after the window has taken its share.
struct Driven {
  std::shared_ptr<HeldPort> port;
  Frame frame;
  std::unique_ptr<MainWindow> main;
  base::SteadyTime clock = std::chrono::steady_clock::now();

  explicit Driven(bool held = true) : port(std::make_shared<HeldPort>(held)) {
    main = NewWindow(frame, {}, "0.3.0", false, port);
    // The hook reads clock at each call, so a test ages a run by adding to clock, and no real time
    // has to pass.
    main->now = [this] { return clock; };
    frame.resize(1240, 820);
    main->showStart();
  }
  const screens::StartForm& form() const { return main->form(); }
  // Asks the frame anew each time, so words() and button() look at the page now on show. Comparing
  // two results tells whether the page was swapped.
  QWidget* page() const { return frame.Content(); }
  std::vector<std::string> words() const { return Words(page()); }
  // Types into the address box and presses Return.
  void enter(const QString& address) {
    form().Address->setText(address);
    // keyClick delivers the key before it returns, so the phase can be checked right after
    // enter(); only the result of the run has to be waited for.
    QTest::keyClick(form().Address, Qt::Key_Return);
  }
  // Waits until the flow leaves Running, as the result comes back.
  bool settled() {
    // The result arrives as an event on this thread, so the wait must keep handling events; a
    // plain sleep would never see it. It returns true at once when no run is going, and false
    // after 30 seconds.
    return QTest::qWaitFor([this] { return main->flow().Phase() != flow::Phase::Running; }, 30000);
  }
  parts::Button* button(const std::string& label) const {
    for (parts::Button* b : All<parts::Button>(page())) {
      if (b->Label() == label) return b;
    }
    return nullptr;
  }
};

// Compares whole texts and not parts of them, so a word inside a longer sentence does not count.
bool Has(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(Diagnosis, ABlankAddressRunsNothingAndEnterStartsARunOfWhatIsTyped) {
  Driven d;
  QWidget* start = d.page();
  d.enter("   ");
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Starting);
  EXPECT_EQ(d.page(), start);
  EXPECT_TRUE(d.port->Calls().empty());

  d.enter("  https://127.0.0.1:8443/  ");
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Running);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.port->Running() == 1; }, 30000));
  std::vector<HeldPort::Call> calls = d.port->Calls();
  ASSERT_EQ(calls.size(), 1u);
  // The blanks are gone from the address, options left alone add no argument, and the address
  // follows "--", so one that begins with a dash is not taken for an option.
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"--json", "--", "https://127.0.0.1:8443/"}));
  EXPECT_FALSE(calls[0].input) << "a diagnosis reads no standard input";
  EXPECT_NE(d.page(), start);
  std::vector<std::string> words = d.words();
  EXPECT_TRUE(Has(words, "Diagnosing"));
  EXPECT_TRUE(Has(words, "  https://127.0.0.1:8443/  ")) << "the target as typed";
  EXPECT_TRUE(Has(words, "0 s of the 60 s limit"));
  EXPECT_FALSE(d.main->running().track->isHidden());

  // Diagnose again while it runs, by the button or by Return: nothing.
  d.main->diagnose();
  // The start page is off the screen now, but its address box lives on and still takes the key, so
  // the refusal has to come from the run flow and not from the box being gone.
  QTest::keyClick(d.form().Address, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(d.port->Calls().size(), 1u);
  // The port still holds this run. Closing ends its context, which lets the worker leave Run.
  d.frame.close();
}

TEST(Diagnosis, TheClockCountsWholeSecondsAgainstTheLimit) {
  struct Case {
    QString limit;
    double after;  // seconds
    std::string text;
    float share;
    bool bounded;
  };
  // Seconds are cut, not rounded, before the share is taken: 5.9 s gives 5 and 5 / 60, not 5.9 /
  // 60. Past the limit the text goes on counting, 45 of 30, while the share stops at 1. A fraction
  // in the limit is kept, 1 / 2.5 = 0.4, and a limit of 0 means none, so the track is hidden.
  const std::vector<Case> cases = {
      {"", 5.9, "5 s of the 60 s limit", 5.0f / 60, true},
      {" 30 ", 45, "45 s of the 30 s limit", 1, true},
      {"2.5", 1, "1 s of the 2.5 s limit", 1 / 2.5f, true},
      {"0", 12, "12 s, with no time limit", 0, false},
  };
  for (const Case& c : cases) {
    Driven d;
    d.form().typed.at("timeout")->setText(c.limit);
    d.enter("x");
    // The case gives seconds as a double, and a clock that counts whole ticks does not take a
    // fractional duration without an explicit cast.
    d.clock += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(c.after));
    d.main->tick();
    EXPECT_EQ(d.main->running().time->Words(), c.text) << c.limit.toStdString();
    EXPECT_FLOAT_EQ(d.main->running().track->Share(), c.share) << c.limit.toStdString();
    EXPECT_EQ(d.main->running().track->isHidden(), !c.bounded) << c.limit.toStdString();
    d.frame.close();
  }
}

TEST(Diagnosis, CancelStopsTheRunAndShowsTheFormAsTypedWithoutItsLateResult) {
  Driven d;
  QWidget* start = d.page();
  d.form().typed.at("timeout")->setText(" 30 ");
  d.form().ticked.at("redact")->setChecked(true);
  d.enter("https://a.example/");
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.port->Running() == 1; }, 30000));
  // Set while the run is held, this makes the late result one that would bring up a problem
  // screen. If it were not dropped, the last checks would find its words on the page.
  d.port->Answer(flow::Process{.Program = "/nowhere/vantrel", .Missing = true});

  parts::Button* cancel = d.button("Cancel");
  ASSERT_NE(cancel, nullptr);
  QTest::keyClick(cancel, Qt::Key_Space);
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Starting);
  EXPECT_EQ(d.page(), start);
  EXPECT_EQ(d.frame.focusWidget(), d.form().Address);
  EXPECT_EQ(d.form().Address->text(), "https://a.example/");
  EXPECT_EQ(d.form().typed.at("timeout")->text(), " 30 ");
  EXPECT_TRUE(d.form().ticked.at("redact")->isChecked());

  // The port saw its context end; its result arrives and is dropped.
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.port->Running() == 0; }, 30000));
  // A count of 0 says only that Run is done; its result may still be on its way to this thread.
  // These 50 ms of event handling give it time to arrive and be dropped.
  QTest::qWait(50);
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Starting);
  EXPECT_EQ(d.page(), start);
  EXPECT_FALSE(Has(d.words(), "vantrel is missing beside this window"));
}

TEST(Diagnosis, ATroubleShowsTheProblemScreenWhoseBackReturnsToTheForm) {
  Driven d(false);
  // Code 2 with no report in Out leads to the problem screen, which repeats the printed line
  // without its line break.
  d.port->Answer(flow::Process{.Program = "/opt/v/vantrel", .Printed = "vantrel: bad address\n", .Code = 2});
  QWidget* start = d.page();
  d.enter("nope");
  ASSERT_TRUE(d.settled());
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Troubled);
  std::vector<std::string> words = d.words();
  for (const char* said : {"vantrel did not accept this", "What vantrel printed", "vantrel: bad address",
                           "Change the address or the options and try again.", "Back"}) {
    EXPECT_TRUE(Has(words, said)) << said;
  }
  EXPECT_FALSE(Has(words, "Diagnosing"));

  parts::Button* back = d.button("Back");
  ASSERT_NE(back, nullptr);
  QTest::keyClick(back, Qt::Key_Space);
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Starting);
  EXPECT_EQ(d.page(), start);
  EXPECT_EQ(d.form().Address->text(), "nope");
}

TEST(Diagnosis, ClosingTheWindowEndsTheRunBeforeItReturns) {
  Driven d;
  d.enter("https://a.example/");
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.port->Running() == 1; }, 30000));
  d.frame.close();
  // Read straight after close() with no waiting, so it holds only if close() itself ended the
  // context and waited for the worker.
  EXPECT_EQ(d.port->Running(), 0) << "the worker was joined";
}

}  // namespace
}  // namespace vantrel::gui::window

namespace vantrel::gui::window {
namespace {

// A report of two layers whose verdict is about the second.
flow::Process Reported() {
  // Code 4 comes with a readable report, so the flow ends in Reported and not in Troubled: a
  // failing verdict is a result, not a failure to run.
  return flow::Process{.Program = "/opt/v/vantrel",
                       .Out = R"({"schema_version":"2.5","tool":{"name":"vantrel","version":"0.3.0"},)"
                              R"("run":{"target":"https://a.example/"},)"
                              R"("verdict":{"status":"FAIL","sentence":"Nothing answered.","layer":"L1","exit_code":4},)"
                              R"("layers":[{"id":"L0","name":"Context","status":"PASS","findings":null},)"
                              R"({"id":"L1","name":"Name resolution","status":"FAIL","detail":"No name.",)"
                              R"("findings":null}]})",
                       .Code = 4};
}

TEST(Reported, TheReportOpensAtTheVerdictsLayerAndNewTargetReturnsToTheFormAsTyped) {
  Driven d(false);
  d.port->Answer(Reported());
  QWidget* start = d.page();
  d.enter("https://a.example/");
  ASSERT_TRUE(d.settled());
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Reported);
  ASSERT_NE(d.main->report(), nullptr);
  // The verdict names L1, which is the second of the two layers, so the rail's index is 1. An
  // opening at the first layer would give 0.
  EXPECT_EQ(d.main->report()->rail->Chosen(), 1);
  std::vector<std::string> words = d.words();
  for (const char* said : {"Report for", "https://a.example/", "Nothing answered.", "Layers", "No name."}) {
    EXPECT_TRUE(Has(words, said)) << said;
  }

  parts::Button* next = d.button("New target");
  ASSERT_NE(next, nullptr);
  QTest::keyClick(next, Qt::Key_Space);
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Starting);
  EXPECT_EQ(d.page(), start);
  EXPECT_EQ(d.form().Address->text(), "https://a.example/");
  EXPECT_EQ(d.frame.focusWidget(), d.form().Address);
}

TEST(Reported, RunAgainRepeatsTheRequestShownWithANewRunAndDeadline) {
  Driven d(false);
  d.port->Answer(Reported());
  d.form().typed.at("timeout")->setText("30");
  d.enter("https://a.example/");
  ASSERT_TRUE(d.settled());
  ASSERT_EQ(d.main->flow().Phase(), flow::Phase::Reported);
  QWidget* first = d.page();

  // Edits to the form after the run do not count.
  d.form().Address->setText("https://b.example/");
  d.form().typed.at("timeout")->setText("5");
  d.form().ticked.at("redact")->setChecked(true);
  // Without this step both runs would begin at the same time on the test's clock, and the check of
  // Began() below could not tell the new run from the old.
  d.clock += std::chrono::seconds(7);
  parts::Button* again = d.button("Run again");
  ASSERT_NE(again, nullptr);
  QTest::keyClick(again, Qt::Key_Space);
  EXPECT_EQ(d.main->flow().Began(), d.clock) << "a new run, timed from now";
  EXPECT_TRUE(Has(d.words(), "https://a.example/")) << "the running screen names the run's target";
  ASSERT_TRUE(d.settled());
  EXPECT_EQ(d.main->flow().Phase(), flow::Phase::Reported);
  EXPECT_NE(d.page(), first) << "a new report screen";

  std::vector<HeldPort::Call> calls = d.port->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"--json", "--timeout=30", "--", "https://a.example/"}));
  // The second run still has --timeout=30 and the first address: neither the 5 typed later nor the
  // ticked box has reached the arguments.
  EXPECT_EQ(calls[1].args, calls[0].args);
}

// What a screen reader calls `w`.
std::string NameOf(QWidget* w) {
  // A missing widget or interface gives a readable text, so a failed comparison shows "(none)" in
  // place of a crash.
  QAccessibleInterface* face = w == nullptr ? nullptr : QAccessible::queryAccessibleInterface(w);
  return face == nullptr ? "(none)" : face->text(QAccessible::Name).toStdString();
}

// The keyboard's walk over the window: the focused control and the Tab
// stops after it, `stops` names in all. Every stop must be in view and be a
// control, never a scroll area.
std::vector<std::string> TabWalk(QWidget& window, int stops) {
  // The name is taken before Tab is pressed, so the first entry is where the screen itself put the
  // focus. Asking for one stop more than there are shows that the walk comes round to its start.
  std::vector<std::string> names;
  for (int i = 0; i < stops; ++i) {
    QWidget* at = window.focusWidget();
    // When the focus is lost the walk ends early, and the short list then fails the caller's
    // comparison.
    if (at == nullptr) return names;
    EXPECT_TRUE(at->isVisible()) << "a hidden stop: " << NameOf(at);
    EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(at), nullptr) << "a scroll area is a stop";
    names.push_back(NameOf(at));
    QTest::keyClick(at, Qt::Key_Tab);
  }
  return names;
}

using Names = std::vector<std::string>;

TEST(Focus, EachScreenGivesTheFocusToWhereTheUserGoesOn) {
  InstallAccess();
  Driven d;
  d.frame.show();
  QApplication::setActiveWindow(&d.frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d.frame));
  // With an empty address the Diagnose button is disabled and Tab passes over it, so the Diagnose
  // in this list is the tab next to Tools. The fifth stop is the first one again.
  EXPECT_EQ(TabWalk(d.frame, 5), (Names{"What should Vantrel reach?", "Options", "Diagnose",
                                        "Tools", "What should Vantrel reach?"}));

  d.enter("https://a.example/");
  ASSERT_EQ(d.main->flow().Phase(), flow::Phase::Running);
  EXPECT_EQ(d.frame.focusWidget(), d.main->running().Cancel);
  EXPECT_EQ(TabWalk(d.frame, 4), (Names{"Cancel", "Diagnose", "Tools", "Cancel"}));

  // Release and not Answer, as this run is held; the run after it needs only Answer, since the
  // port holds nothing any more.
  d.port->Release(
      flow::Process{.Program = "/opt/v/vantrel", .Printed = "vantrel: bad address\n", .Code = 2});
  ASSERT_TRUE(d.settled());
  ASSERT_EQ(d.main->flow().Phase(), flow::Phase::Troubled);
  EXPECT_EQ(d.frame.focusWidget(), d.button("Back"));

  QTest::keyClick(d.button("Back"), Qt::Key_Space);
  EXPECT_EQ(d.frame.focusWidget(), d.form().Address);

  d.port->Answer(Reported());
  QTest::keyClick(d.form().Address, Qt::Key_Return);
  ASSERT_TRUE(d.settled());
  ASSERT_EQ(d.main->flow().Phase(), flow::Phase::Reported);
  // The walk starts in the middle of the page, at the verdict's layer, and passes the tabs, the
  // header buttons and L0 before it returns. L0 has no detail, so its name ends after the comma
  // and blank.
  EXPECT_EQ(
      TabWalk(d.frame, 8),
      (Names{"L1 Name resolution, FAIL, No name.", "Diagnose", "Tools", "New target", "Save report",
             "Run again", "L0 Context, PASS, ", "L1 Name resolution, FAIL, No name."}));

  // The Tools place and back: the focus comes back to the report.
  d.main->goTo(screens::PlaceTools);
  d.main->goTo(screens::PlaceDiagnose);
  EXPECT_EQ(NameOf(d.frame.focusWidget()), "L1 Name resolution, FAIL, No name.");

  // Escape closes the save dialog, and the focus is back on Save report.
  d.main->saveAs(request::SaveFormats().front());
  ASSERT_NE(d.main->saving(), nullptr);
  EXPECT_EQ(d.frame.focusWidget(), d.main->saving()->view().Name);
  QTest::keyClick(d.frame.focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(d.main->saving(), nullptr);
  // The focus was on the L1 entry before the dialog opened; it goes to the button that offers
  // saving and not back to that entry.
  EXPECT_EQ(d.frame.focusWidget(), d.main->report()->Save);
  d.frame.close();
}

TEST(Focus, EscapeLeavesTheSaveDialogOnlyWhereItHasAWayOut) {
  Driven d;
  d.port->Release(Reported());
  d.frame.show();
  d.enter("https://a.example/");
  ASSERT_TRUE(d.settled());
  d.main->saveAs(request::SaveFormats().front());
  saveDialog* dialog = d.main->saving();
  ASSERT_NE(dialog, nullptr);
  // While writing, Cancel is disabled, and Escape does nothing either.
  dialog->view().Writing();
  QTest::keyClick(dialog->view().said, Qt::Key_Escape);
  EXPECT_EQ(d.main->saving(), dialog);
  dialog->view().Done("/tmp/x.html");
  QTest::keyClick(dialog->view().Close, Qt::Key_Escape);
  EXPECT_EQ(d.main->saving(), nullptr);
  d.frame.close();
}

// Qt keeps the interface in its own cache and owns it, so callers must not delete it.
QAccessibleInterface* Face(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

TEST(Access, RailEntriesAndMatrixRowsSayTheirWholeLineAndTheirState) {
  InstallAccess();
  // One layer has only a detail and the other only a reason, to show that the line ends with
  // whichever is there.
  std::vector<model::Layer> layers{
      {.ID = "L4", .Name = "TLS", .Status = "PASS", .Reason = "", .Detail = "TLS 1.3."},
      {.ID = "L5",
       .Name = "Trust matrix",
       .Status = "FAIL",
       .Reason = "undetermined",
       .Detail = ""}};
  std::unique_ptr<parts::Rail> rail(parts::NewRail("Layers", layers, 1));
  std::vector<std::string> names;
  for (parts::Pressable* entry : rail->Entries()) {
    QAccessibleInterface* face = Face(entry);
    names.push_back(face->text(QAccessible::Name).toStdString());
    EXPECT_TRUE(face->state().selectable);
    EXPECT_EQ(face->state().selected, entry == rail->Entries()[1]) << names.back();
    EXPECT_FALSE(face->state().expandable) << names.back();
  }
  EXPECT_EQ(names, (Names{"L4 TLS, PASS, TLS 1.3.", "L5 Trust matrix, FAIL, undetermined"}));
  // Both entries are checked after the change, since a choice must also clear the one before it.
  rail->Choose(0);
  EXPECT_TRUE(Face(rail->Entries()[0])->state().selected);
  EXPECT_FALSE(Face(rail->Entries()[1])->state().selected);

  // Five stores that all answer "No" still read as five different rows.
  std::vector<model::Store> stores;
  for (const char* runtime : {"curl", "git", "node", "python", "java"}) {
    stores.push_back({.Runtime = runtime,
                      .Instance = std::string("/usr/bin/") + runtime,
                      .Trust = model::TrustNo});
  }
  // The stores now cover all three answers, and three of them still share "does not trust", so
  // only the program and its path tell those rows apart.
  stores[1].Trust = model::TrustYes;
  stores[2].Trust = model::TrustNotAssessed;
  stores[3].Command = "pip config set global.cert /etc/ssl/certs/ca.pem";
  std::unique_ptr<QWidget> matrix(parts::Matrix(stores, 3));
  names.clear();
  for (parts::Pressable* row : parts::testing::All<parts::Pressable>(matrix.get())) {
    QAccessibleInterface* face = Face(row);
    names.push_back(face->text(QAccessible::Name).toStdString());
    // Just the rows with a body can be opened, and those start open, so both states must equal
    // HasBody(). The command given to python does not become part of the row's name.
    EXPECT_EQ(face->state().expandable, row->HasBody()) << names.back();
    EXPECT_EQ(face->state().expanded, row->HasBody()) << names.back() << " starts open";
    EXPECT_FALSE(face->state().selectable) << names.back();
  }
  EXPECT_EQ(names,
            (Names{"curl /usr/bin/curl: does not trust", "git /usr/bin/git: trusts",
                   "node /usr/bin/node: not assessed", "python /usr/bin/python: does not trust",
                   "java /usr/bin/java: does not trust"}));
}

TEST(Access, TheTabsSayWhichIsChosenAndTheOptionsWhetherOpen) {
  InstallAccess();
  Opened o;
  o.frame.show();
  std::vector<bool> selected;
  for (parts::Pressable* tab : parts::testing::All<parts::Pressable>(o.main->form().Tabs)) {
    selected.push_back(Face(tab)->state().selected);
  }
  EXPECT_EQ(selected, (std::vector<bool>{true, false}));
  QAccessibleInterface* options = Face(o.main->form().Options);
  EXPECT_TRUE(options->state().expandable);
  EXPECT_FALSE(options->state().expanded);
  // The press goes through the accessible action, and the interface fetched before it must report
  // the new state.
  options->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(options->state().expanded);
}

TEST(Access, TextInsertedByAssistiveTechnologyMeetsTheLimitFirst) {
  InstallAccess();
  std::unique_ptr<parts::LimitedEntry> box(parts::NewLimitedEntry(10));
  box->setAccessibleName("Certificate");
  box->show();
  int refused = 0;
  // The count is never reset, so the numbers in the steps are running totals: 1 after the first
  // refusal and 2 after the second.
  box->OnRefused = [&] { ++refused; };
  QAccessibleInterface* face = Face(box.get());
  EXPECT_EQ(face->text(QAccessible::Name), "Certificate");
  QAccessibleEditableTextInterface* edit = face->editableTextInterface();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(face->textInterface(), nullptr);
  struct Step {
    const char* what;
    std::function<void()> act;
    QString text;
    int refused;
  };
  // The steps share one box, each starting from the text the last one left. Adding "é9" to eight
  // characters makes 10 characters but 11 bytes in UTF-8, and is refused. Replacing three of nine
  // by two leaves 8; replacing one of those by four would make 11, and is refused. A refused edit
  // changes nothing and is not cut to fit.
  for (const Step& step : std::vector<Step>{
           {"insert within the limit", [&] { edit->insertText(0, "12345678"); }, "12345678", 0},
           {"insert past it", [&] { edit->insertText(8, "é9"); }, "12345678", 1},
           {"insert up to it", [&] { edit->insertText(8, "9"); }, "123456789", 1},
           {"replace that keeps it", [&] { edit->replaceText(0, 3, "ab"); }, "ab456789", 1},
           {"replace that passes it", [&] { edit->replaceText(0, 1, "wxyz"); }, "ab456789", 2},
           {"delete", [&] { edit->deleteText(0, 2); }, "456789", 2},
       }) {
    step.act();
    EXPECT_EQ(box->toPlainText(), step.text) << step.what;
    // The text is read back through the interface as well, so what a screen reader gets has to
    // match the box after a refusal too.
    EXPECT_EQ(face->textInterface()->text(0, face->textInterface()->characterCount()), step.text)
        << step.what;
    EXPECT_EQ(refused, step.refused) << step.what;
  }
}

}  // namespace
}  // namespace vantrel::gui::window
