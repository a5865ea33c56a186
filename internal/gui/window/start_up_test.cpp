/*
 * Checks start-up from the reading of the switches to the choice between running the loop,
 * starting a copy and refusing. The toolkit's log lines are followed into the cause a refusal
 * quotes, and each error kind from SecondAttempt into its sentence. Lambdas take the place of the
 * process start, the folder checks and the event loop, so counters and recorded arguments show
 * which path was taken. The sentences are compared as literal English text, so a change of wording
 * fails here too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

#include "internal/gui/window/launch.hpp"
#include "internal/gui/window/open_or_refuse.hpp"
#include "internal/gui/window/refusal.hpp"
#include "internal/gui/window/said.hpp"
#include "internal/gui/window/second_attempt.hpp"

namespace vantrel::gui::window {
namespace {

TEST(ReadLaunch, OnlyExactSwitchesCountAndEveryArgumentStays) {
  struct Case {
    std::vector<std::string> args;
    bool catalogue;
    bool software;
  };
  // The last row holds near misses: other capitals, an added value, a single dash and no dash.
  // None of them may set a switch, yet all stay in Args.
  for (const Case& c : std::vector<Case>{
           {{}, false, false},
           {{"--catalogue"}, true, false},
           {{"--software-gl", "--catalogue", "--catalogue"}, true, true},
           {{"--Catalogue", "--catalogue=1", "-catalogue", "--software-GL", "catalogue"}, false, false},
       }) {
    Launch launch = ReadLaunch(c.args);
    EXPECT_EQ(launch.Catalogue, c.catalogue) << testing::PrintToString(c.args);
    EXPECT_EQ(launch.SoftwareGL, c.software) << testing::PrintToString(c.args);
    EXPECT_EQ(launch.Args, c.args);
  }
}

TEST(LogLines, AQpaWarningOrWorseCarriesItsCause) {
  // The third argument is the formatted line and the fourth the bare message. The line is kept as
  // it is, and the bare message is repeated after "Cause: " when it counts as a cause.
  EXPECT_EQ(LogLines(QtWarningMsg, "qt.qpa.xcb", "qt.qpa.xcb: could not connect to display :97",
                     "could not connect to display :97"),
            "qt.qpa.xcb: could not connect to display :97\nCause: could not connect to display :97\n");
  EXPECT_EQ(LogLines(QtCriticalMsg, "qt.qpa.gl", "qt.qpa.gl: x", "x"), "qt.qpa.gl: x\nCause: x\n");
  EXPECT_EQ(LogLines(QtInfoMsg, "qt.qpa.xcb", "qt.qpa.xcb: hello", "hello"), "qt.qpa.xcb: hello\n");
  EXPECT_EQ(LogLines(QtWarningMsg, "qt.text", "qt.text: odd", "odd"), "qt.text: odd\n");
  // Severity alone is not enough: even a fatal message gets no cause line outside the qt.qpa
  // categories.
  EXPECT_EQ(LogLines(QtFatalMsg, "default", "gone", "gone"), "gone\n");
  // A lost X11 connection is reported under "default", yet it still has to count as a cause.
  EXPECT_EQ(LogLines(QtWarningMsg, "default",
                     "The X11 connection broke (error 1). Did the X11 server die?",
                     "The X11 connection broke (error 1). Did the X11 server die?"),
            "The X11 connection broke (error 1). Did the X11 server die?\n"
            "Cause: The X11 connection broke (error 1). Did the X11 server die?\n");
}

// The name has to begin with "qt.qpa" for the warning below to gain its cause line.
Q_LOGGING_CATEGORY(qpa, "qt.qpa.test")

TEST(CaptureLog, KeepsEveryLineWhileItLivesAndPrintsNone) {
  Said said;
  ::testing::internal::CaptureStderr();
  {
    CaptureLog capture(said, nullptr);
    qCWarning(qpa) << "no screen";
    qInfo() << "hello";
  }
  const std::string printed = ::testing::internal::GetCapturedStderr();
  // Logged once the capture is gone, so it must be missing from said. Standard error has been
  // collected by then, so this line cannot disturb the check that nothing was printed.
  qInfo() << "after";
  EXPECT_EQ(said.Text(), "qt.qpa.test: no screen\nCause: no screen\nhello\n");
  EXPECT_EQ(printed, "");
}

TEST(CauseFrom, TheLastCauseLineWinsThenTheFailure) {
  struct Case {
    std::string logged;
    std::optional<std::string> failure;
    std::string want;
  };
  // In the first row the last line with a marker wins, although the marker stands in mid-line, and
  // the text is cut at that line's first marker: "x Cause: second Cause: third" gives "second
  // Cause: third". A logged cause goes before the failure, which serves only when the log has
  // none.
  for (const Case& c : std::vector<Case>{
           {"a\nCause:  first \nb\nx Cause: second Cause: third\n", std::nullopt, "second Cause: third"},
           {"no cause here\n", std::string("raised while showing"), "raised while showing"},
           {"Cause: logged\n", std::string("raised"), "logged"},
           {"", std::nullopt, ""},
       }) {
    EXPECT_EQ(CauseFrom(c.logged, c.failure), c.want) << c.logged;
  }
}

TEST(Refusal, QuotesTheCauseAfterTheFirstSentence) {
  EXPECT_TRUE(Refusal("could not connect to display :97")
                  .starts_with("The window could not be opened: the graphics toolkit was not given one. "
                               "The toolkit said: could not connect to display :97. The window needs"));
  // With no cause the quoting sentence is left out whole, not printed with an empty quote.
  EXPECT_EQ(Refusal("").find("The toolkit said"), std::string::npos);
}

// Builds a SecondAttempt that passes every check unless told otherwise, and records what it starts
// and prints. The lambdas for start and errOut hold this object's address, so it must outlive what
// Make returns.
struct Attempt {
  std::vector<std::string> started;
  std::string printed;
  SecondAttempt Make(Launch launch, std::string missing = "", base::Error besideErr = {},
                     base::Error startErr = {}) {
    return SecondAttempt{
        .launch = std::move(launch),
        .system = "windows",
        .executableDir = [] { return base::Result<std::string>("/opt/vantrel"); },
        .beside = [=](const std::string&) { return std::make_pair(missing, besideErr); },
        .start =
            [this, startErr](const std::vector<std::string>& args) {
              started = args;
              // 7 differs from the 0 that every failed attempt returns, so a test can tell that
              // the copy's own exit code came through.
              return Ended{startErr ? 0 : 7, startErr};
            },
        .errOut = [this](std::string_view text) { printed += text; },
    };
  }
};

TEST(SecondAttempt, StartsOneCopyWithEveryArgumentAndTheSwitchLast) {
  Attempt a;
  Launch launch = ReadLaunch({"--x", "--catalogue", "y"});
  auto [code, err] = a.Make(launch).Try();
  EXPECT_FALSE(err);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(a.started, (std::vector<std::string>{"--x", "--catalogue", "y", "--software-gl"}));
  // The caller's launch keeps its three arguments; only the list given to start has the fourth.
  EXPECT_EQ(launch.Args.size(), 3u);
  EXPECT_TRUE(a.printed.starts_with("The first attempt to open the window gave no window"));
}

TEST(SecondAttempt, EachWayItIsNotMadeHasItsKindAndSentence) {
  Attempt a;
  auto [c1, already] = a.Make(ReadLaunch({"--software-gl"})).Try();
  EXPECT_TRUE(base::As<AlreadySoftware>(already));

  SecondAttempt here = a.Make(ReadLaunch({}));
  // Replaces the "windows" set by Make, so that Try stops at the system check before any of its
  // calls.
  here.system = "linux";
  auto [c2, notShipped] = here.Try();
  ASSERT_TRUE(base::As<NotShipped>(notShipped));
  EXPECT_EQ(base::As<NotShipped>(notShipped)->System, "linux");
  EXPECT_EQ(RendererSentence(notShipped, {}), "");

  auto [c3, missing] = a.Make(ReadLaunch({}), "/opt/vantrel/opengl/libgallium_wgl.dll").Try();
  EXPECT_TRUE(RendererSentence(missing, {}).starts_with(
      "The software renderer was not tried: /opt/vantrel/opengl/libgallium_wgl.dll is missing."));

  // The blank after the full stop matters: it has to be trimmed first, so that the sentence reads
  // "(Access is denied)" without a stop inside the brackets.
  auto [c4, unreadable] = a.Make(ReadLaunch({}), "", base::Error::New("Access is denied. ")).Try();
  EXPECT_TRUE(RendererSentence(unreadable, {}).find("could not be read (Access is denied). Check") !=
              std::string::npos);

  auto [c5, failed] = a.Make(ReadLaunch({}), "", {}, base::Error::New("no such program.")).Try();
  EXPECT_EQ(RendererSentence(failed, {}),
            "The software renderer was not tried: starting the window again did not work (no such program).");
  // The notice comes just before the start, so of the five attempts sharing this object only the
  // last one, whose start fails, has printed it.
  EXPECT_TRUE(a.printed.empty() == false);

  // A copy that was itself started with the renderer words what loading gave.
  EXPECT_EQ(RendererSentence(already, NotShippedError("linux")), "");
  // An empty loaded error means the renderer did load, so the sentence says that it was used and
  // did not help.
  EXPECT_TRUE(RendererSentence(already, {}).starts_with("The software renderer from the opengl folder"));
  EXPECT_TRUE(RendererSentence(already, base::Error::New("Failed to load x: gone."))
                  .ends_with("could not be loaded: Failed to load x: gone."));
}

TEST(LoadingSentence, ThisSystemShipsNoRenderer) {
  EXPECT_EQ(LoadingSentence(LoadRendererBeside()),
            "No software renderer ships for this system, so --software-gl changes nothing here.");
}

TEST(Refuse, WritesTheSentenceThenTheRendererSentence) {
  Said said;
  said.Add("qt.qpa.xcb: could not connect to display :97\nCause: could not connect to display :97\n");
  std::string printed;
  // With dialog off the refusal is only written, so no box waits for an answer during the test.
  Refuse refuse{.said = &said,
                .errOut = [&](std::string_view t) { printed += t; },
                .loaded = {},
                .dialog = false};
  // No failure is passed, so the cause quoted in the first sentence can only come from the lines
  // in said.
  refuse(AlreadySoftwareError(), std::nullopt);
  EXPECT_EQ(printed, Refusal("could not connect to display :97") + "\n" + RendererSentence(AlreadySoftwareError(), {}) + "\n");
}

TEST(OpenOrRefuse, RunsTheLoopForAShownWindowAndRefusesOtherwise) {
  QWidget shown;
  int runs = 0;
  int agains = 0;
  std::optional<base::Error> refused;
  auto run = [&] { return ++runs, 0; };
  auto refuse = [&](const base::Error& why, const std::optional<std::string>&) { refused = why; };
  // Both lambdas would give 0, so the exit code alone cannot tell them apart; the two counters
  // show that the loop ran and no second attempt was made.
  EXPECT_EQ(OpenOrRefuse(shown, run, [&] { return ++agains, Ended{0, {}}; }, refuse), 0);
  EXPECT_TRUE(Shown(shown));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(agains, 0);
  EXPECT_FALSE(refused);
}

TEST(OpenOrRefuse, AWindowWithoutANativeOneTriesAgainThenRefuses) {
  // A widget inside a hidden parent gets no native window when shown.
  QWidget parent;
  QWidget* inner = new QWidget(&parent);
  int runs = 0;
  std::vector<base::Error> refused;
  auto run = [&] { return ++runs, 0; };
  auto refuse = [&](const base::Error& why, const std::optional<std::string>&) { refused.push_back(why); };

  // An attempt without an error hands on its exit code, here 9, and nothing is refused because the
  // copy had its turn.
  EXPECT_EQ(OpenOrRefuse(*inner, run, [] { return Ended{9, {}}; }, refuse), 9);
  EXPECT_TRUE(refused.empty());

  base::Error why = NotShippedError("linux");
  // With an error the attempt's own 0 is dropped: the refusal is called once and the result is 1.
  EXPECT_EQ(OpenOrRefuse(*inner, run, [&] { return Ended{0, why}; }, refuse), 1);
  ASSERT_EQ(refused.size(), 1u);
  // The refusal must get the very error the attempt gave, since its kind decides the renderer
  // sentence.
  EXPECT_TRUE(refused[0].SameAs(why));
  EXPECT_EQ(runs, 0);
}

TEST(WithoutFullStop, TrimsBlanksThenEveryTrailingStop) {
  // Blanks go first; otherwise the trailing ones would hide the three stops. Text made only of
  // blanks ends up empty.
  EXPECT_EQ(WithoutFullStop(base::Error::New("  no such file...  ")), "no such file");
  EXPECT_EQ(WithoutFullStop(base::Error::New(" ")), "");
}

}  // namespace
}  // namespace vantrel::gui::window
