/*
 * Tests the save dialog, the folder it starts with, its format menu and the whole way through a
 * MainWindow. The dialog tests hold a save run instead of executing it: a press adds an entry to
 * `held` with the run's context, arguments and input, and answer() later plays the end of the
 * process. That lets a test look at the dialog in the middle of a write. The last test uses a port
 * that answers by itself and waits for the results on the event loop.
 */
#include "internal/gui/window/saving.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "internal/gui/parts/shown_test.hpp"
#include "internal/gui/flow/save_name.hpp"
#include "internal/gui/window/held_test.hpp"
#include "internal/gui/window/saving_menu.hpp"
#include "internal/gui/window/window.hpp"

namespace vantrel::gui::window {
namespace {

using parts::testing::Words;
using Strings = std::vector<std::string>;

// The report's bytes as vantrel printed them: not all text, and a NUL.
const std::string kDocument = std::string("{\"a\":\"\xff\xfe\"}\n", 13) + std::string(1, '\0') + "\r\n";

// Members are destroyed in reverse order, and this order matters: `d` and the held callbacks that
// may share it go before the canvas and the preferences, which the host reaches through plain
// pointers. The temporary folder goes last, after the preferences stored in it.
struct Dialog {
  QTemporaryDir dir;
  std::string folder = dir.path().toStdString();
  QSettings prefs{dir.filePath("prefs.conf"), QSettings::IniFormat};
  QWidget canvas;
  std::vector<Held> held;
  int closed = 0;
  std::shared_ptr<saveDialog> d;

  // Format 0 saves as .html and format 1 as .md, which the tests below rely on in their file
  // names.
  explicit Dialog(std::string name = "r", std::size_t format = 0) {
    canvas.resize(1240, 820);
    canvas.show();
    SaveHost host{&canvas,
                  std::make_shared<NoPort>(),
                  HoldInto(held),
                  present,
                  &prefs,
                  [this] { ++closed; }};
    d = OpenSaveDialog(std::move(host), request::SaveFormats().at(format), folder, name, kDocument);
  }
  screens::SaveView& v() { return d->view(); }
  std::string file(const std::string& name) const { return folder + "/" + name; }
  void touch(const std::string& name) const { std::ofstream(file(name)) << "old"; }
  // Ends the latest held run. Its entry stays in `held`, so a test can still look at the context
  // afterwards. The assertion leaves only this function, not the test that called it.
  void answer(int code, std::string printed = "") {
    ASSERT_FALSE(held.empty());
    flow::Process p;
    p.Code = code;
    p.Printed = std::move(printed);
    held.back().done(p);
  }
  // Listed in the order Folder, Name, Choose, Cancel, Save; the length must match that of kAll and
  // kNone.
  std::vector<bool> usable() {
    std::vector<bool> out;
    for (QWidget* w : std::initializer_list<QWidget*>{v().Folder, v().Name, v().Choose, v().Cancel, v().Save}) {
      out.push_back(w->isEnabled());
    }
    return out;
  }
};

const std::vector<bool> kAll(5, true), kNone(5, false);

TEST(SaveDialogSteps, OpensWithTheWholeNameSelectedAndSavesTheDocumentByteForByte) {
  Dialog t("vantrel-x");
  EXPECT_FALSE(t.d->pop()->isHidden());
  EXPECT_EQ(t.v().Name->selectedText(), "vantrel-x");
  EXPECT_EQ(t.canvas.focusWidget(), t.v().Name);
  EXPECT_EQ(t.v().Folder->text().toStdString(), t.folder);

  // Pressed by key on the button itself, so the wiring from OnTapped to press() is tested too.
  QTest::keyClick(t.v().Save, Qt::Key_Space);
  EXPECT_EQ(t.d->save().Step(), flow::SaveWriting);
  EXPECT_EQ(t.usable(), kNone) << "Writing disables all five";
  EXPECT_EQ(Words(t.v().said), Strings{"Saving the report"});
  ASSERT_EQ(t.held.size(), 1u);
  // The name in the box has no ending; the format supplies ".html". The document travels as the
  // run's input, not among its arguments.
  EXPECT_EQ(t.held[0].args, (Strings{"--from=-", "--format=html", "--out=" + t.file("vantrel-x.html")}));
  ASSERT_TRUE(t.held[0].input.has_value());
  EXPECT_EQ(*t.held[0].input, kDocument);
  ASSERT_TRUE(t.held[0].ctx.Remaining().has_value());
  // Two bounds, because some time passes between the press and this check: more than 29 and at
  // most 30 seconds of the limit must be left.
  EXPECT_GT(*t.held[0].ctx.Remaining(), std::chrono::seconds(29));
  EXPECT_LE(*t.held[0].ctx.Remaining(), std::chrono::seconds(30));
  EXPECT_TRUE(t.d->running());

  // Enter in a box presses too, and starts nothing while writing.
  QTest::keyClick(t.v().Name, Qt::Key_Return);
  EXPECT_EQ(t.held.size(), 1u);

  // The printed line names "x", yet the path shown afterwards is the one the dialog asked for, so
  // the view does not depend on this text.
  t.answer(0, "vantrel: report written to x, 9 bytes\n");
  EXPECT_FALSE(t.d->running());
  EXPECT_TRUE(t.held[0].ctx.Done()) << "the deadline's scope ends with the run";
  EXPECT_EQ(t.d->save().Step(), flow::SaveDone);
  EXPECT_EQ(t.prefs.value(kSaveFolder).toString().toStdString(), t.folder);
  EXPECT_TRUE(t.v().form->isHidden());
  EXPECT_EQ(Words(t.v().done)[2], t.file("vantrel-x.html"));
  EXPECT_EQ(t.canvas.focusWidget(), t.v().Close);

  QTest::keyClick(t.v().Close, Qt::Key_Space);
  EXPECT_TRUE(t.d->pop()->isHidden());
  EXPECT_EQ(t.closed, 1);
}

// The window behind the dialog is shaded with the toolkit's shadow, black
// at alpha 102: 60 % of each channel is left.
TEST(SaveDialogSteps, TheWindowBehindIsShadedNotMagenta) {
  Dialog dialog;
  dialog.canvas.setAutoFillBackground(true);
  const QColor under = dialog.canvas.palette().color(QPalette::Window);
  // A pixel near the corner lies clear of the centred content and shows just the shaded canvas.
  const QColor shaded = dialog.canvas.grab().toImage().pixelColor(3, 3);
  for (auto [got, was] : {std::pair{shaded.red(), under.red()}, {shaded.green(), under.green()},
                          {shaded.blue(), under.blue()}}) {
    // A channel of 240 should come out as 240 * 153 / 255 = 144; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(got, was * (255 - 102) / 255.0, 1.5) << shaded.name().toStdString();
  }
}

TEST(SaveDialogSteps, ATakenNameAsksOnceThenReplacesAndAnEditAsksAgain) {
  Dialog t("r", 1);
  // With format 1 the name "r" leads to this very file.
  t.touch("r.md");
  t.d->press();
  EXPECT_EQ(t.d->save().Step(), flow::SaveTaken);
  // Nothing is held yet: the first press only asks, and no run starts until the second.
  EXPECT_TRUE(t.held.empty());
  EXPECT_EQ(Words(t.v().said)[0], "r.md is already in this folder");
  EXPECT_EQ(t.v().Save->Label(), "Replace");

  // The new text still leads to r.md, as the next press shows, so it is the edit itself that
  // withdraws the question, not a different target.
  t.v().Name->setText("r.md ");
  EXPECT_EQ(t.d->save().Step(), flow::SaveAsking);
  EXPECT_EQ(t.v().Save->Label(), "Save");
  EXPECT_TRUE(t.v().said->isHidden());

  t.d->press();
  EXPECT_EQ(t.d->save().Step(), flow::SaveTaken);
  t.d->press();
  ASSERT_EQ(t.held.size(), 1u);
  // The ending already typed is not added twice, and the trailing blank is dropped.
  EXPECT_EQ(t.held[0].args.back(), "--out=" + t.file("r.md"));
}

TEST(SaveDialogSteps, OnlyARegularFileItselfIsPresent) {
  QTemporaryDir dir;
  const std::string d = dir.path().toStdString();
  std::ofstream(d + "/file") << "x";
  ASSERT_EQ(::symlink((d + "/file").c_str(), (d + "/link").c_str()), 0);
  // Opening a FIFO to test it could block until a writer came; present() reads only its type.
  ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
  // The last path treats a regular file as a folder, so lstat fails, and a failure counts as not
  // present. "/dev/null" exists but is a device.
  const struct {
    std::string path;
    bool present;
  } cases[] = {
      {d + "/file", true}, {d + "/link", false}, {d + "/fifo", false}, {d, false},
      {d + "/none", false}, {"/dev/null", false}, {d + "/file/x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(present(c.path), c.present) << c.path;
}

TEST(SaveDialogSteps, BlankTextsKeepSaveDisabledButEnterSaysWhy) {
  Dialog t("");
  EXPECT_FALSE(t.v().Save->isEnabled());
  // Enter reaches press() without going through the button, so the disabled button does not stop
  // it; the answer is a sentence and no run.
  QTest::keyClick(t.v().Name, Qt::Key_Return);
  EXPECT_EQ(Words(t.v().said), Strings{"Give the file a name."});
  EXPECT_FALSE(t.v().Save->isEnabled());
  EXPECT_TRUE(t.v().Name->isEnabled());

  t.v().Name->setText("x");
  t.v().Folder->setText("reports");
  // A relative folder is enough to enable Save, as both boxes hold text. That the path must be
  // whole is checked at the press.
  EXPECT_TRUE(t.v().Save->isEnabled());
  QTest::keyClick(t.v().Folder, Qt::Key_Return);
  EXPECT_EQ(Words(t.v().said), Strings{"The folder has to be a whole path, the way Choose gives it."});
  t.v().Folder->setText("   ");
  EXPECT_FALSE(t.v().Save->isEnabled());
  EXPECT_TRUE(t.held.empty());
}

TEST(SaveDialogSteps, AFailedSaveSaysWhyKeepsEverythingUsableAndThePreference) {
  Dialog t;
  // Set beforehand so that a failed save that touched the preference would show at the end.
  t.prefs.setValue(kSaveFolder, "/earlier");
  // With nothing printed, the sentence is built from the exit code: 6 is named, 7 is not. A
  // printed line is quoted instead, without its "vantrel: ", with a capital at the start and a
  // full stop at the end.
  const struct {
    int code;
    std::string printed;
    std::string said;
  } cases[] = {
      {6, "", "vantrel ended with exit code 6 (IO) without writing it."},
      {6, "vantrel: writing x failed\n", "Writing x failed."},
      {7, "", "vantrel ended without writing it."},
      // A long path in one line, as a refused rename gives.
      {6, "vantrel: moving the finished report to /run/vantrel-bench/reports/busy.html: rename "
          "/run/vantrel-bench/reports/.vantrel-report-678637668 /run/vantrel-bench/reports/busy.html: "
          "device or resource busy\n",
       "Moving the finished report to /run/vantrel-bench/reports/busy.html: rename "
       "/run/vantrel-bench/reports/.vantrel-report-678637668 /run/vantrel-bench/reports/busy.html: "
       "device or resource busy."},
  };
  // One dialog goes through all the cases, so each round after the first also proves that a failed
  // save can be pressed again.
  for (const auto& c : cases) {
    t.d->press();
    ASSERT_EQ(t.d->save().Step(), flow::SaveWriting);
    t.answer(c.code, c.printed);
    EXPECT_EQ(t.d->save().Step(), flow::SaveFailed);
    EXPECT_EQ(Words(t.v().said), (Strings{"The report was not saved", c.said}));
    EXPECT_EQ(t.usable(), kAll);
  }
  EXPECT_EQ(t.prefs.value(kSaveFolder).toString(), "/earlier");
}

TEST(SaveDialogSteps, CancelWhileWritingStopsTheRunAndItsLateAnswerIsHarmless) {
  Dialog t;
  t.d->press();
  ASSERT_EQ(t.held.size(), 1u);
  EXPECT_FALSE(t.v().Cancel->isEnabled()) << "Cancel is disabled while writing";
  // Called directly, since the disabled button would not take a click at this step.
  t.d->close();
  EXPECT_TRUE(t.held[0].ctx.Done());
  EXPECT_TRUE(base::Is(t.held[0].ctx.Err(), base::Canceled));
  EXPECT_EQ(t.closed, 1);
  EXPECT_TRUE(t.d->pop()->isHidden());
  // Once the test's own pointer is gone, the callback in `held` is what keeps the dialog alive.
  std::weak_ptr<saveDialog> gone = t.d;
  t.d.reset();
  EXPECT_FALSE(gone.expired()) << "the running save keeps the dialog for its answer";
  flow::Process stopped;
  stopped.Code = -1;
  stopped.Stopped = base::Canceled;
  // Copied out before the list is cleared, which leaves `h.done` as the sole owner. The answer
  // reaches a dialog already closed, and clearing the callback must then destroy it.
  Held h = t.held[0];
  t.held.clear();
  h.done(stopped);
  h.done = nullptr;
  EXPECT_TRUE(gone.expired());
}

TEST(SaveDialogSteps, TheChooserStartsAtAWholeListableFolderAndItsAnswerAsksAgain) {
  Dialog t;
  std::vector<std::string> starts;
  std::optional<std::string> answer = "/srv/reports";
  // Answers at once, so no real dialog blocks the test. `answer` is captured by reference, so
  // setting it to none later turns every following call into a dismissal.
  t.d->chooser = [&](QWidget* over, const std::string& start) {
    EXPECT_EQ(over, &t.canvas);
    starts.push_back(start);
    return answer;
  };
  // The name is made to be taken so that the step stands at Taken; only then can the chosen folder
  // be seen to bring it back to Asking.
  t.touch("r.html");
  t.d->press();
  ASSERT_EQ(t.d->save().Step(), flow::SaveTaken);
  QTest::keyClick(t.v().Choose, Qt::Key_Space);
  EXPECT_EQ(t.v().Folder->text(), "/srv/reports") << "the path as chosen, slashes kept";
  EXPECT_EQ(t.d->save().Step(), flow::SaveAsking);

  answer = std::nullopt;
  // A padded path to a real folder, a missing folder, a relative path and an empty text, in that
  // order.
  for (const std::string& typed : {"  " + t.folder + " ", t.folder + "/none", std::string("tmp"), std::string("")}) {
    t.v().Folder->setText(QString::fromStdString(typed));
    t.d->choose();
    EXPECT_EQ(t.v().Folder->text().toStdString(), typed) << "a dismissed chooser changes nothing";
  }
  // The first start comes from the click above, the other four from the loop. The padded path
  // arrives trimmed; the last three texts give no start.
  EXPECT_EQ(starts, (Strings{t.folder, t.folder, "", "", ""}));
}

TEST(SaveStart, ThePreferenceElseTheHomeFolder) {
  QTemporaryDir dir;
  QSettings prefs(dir.filePath("p.conf"), QSettings::IniFormat);
  // Copied, because the pointer from getenv need not survive the setenv that follows.
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(startFolder(prefs), "/home/ann");
  unsetenv("HOME");
  // Without HOME the lookup by user id has to answer, so the user running the tests needs an entry
  // in the password database.
  EXPECT_FALSE(homeFolder().empty()) << "the password database names a home";
  prefs.setValue(kSaveFolder, "/");
  EXPECT_EQ(startFolder(prefs), "/");
  // Put back for the tests that run later in this process.
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

// A new process reads the preference from $XDG_CONFIG_HOME, as the window
// started again does: the toolkit reads that variable once per process.
TEST(SaveStart, ThePreferenceLivesUnderTheConfigFolder) {
  // In this style the child starts the program anew instead of only forking, so its toolkit has
  // not yet read XDG_CONFIG_HOME when the block sets it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from the start: it finds the parent's
  // folder in the environment.
  std::optional<QTemporaryDir> made;
  if (std::getenv("SAVE_TEST_CONFIG") == nullptr) {
    // The optional stands outside the condition, so the folder lasts until the file in it has been
    // read below.
    made.emplace();
    setenv("SAVE_TEST_CONFIG", made->path().toLocal8Bit().constData(), 1);
  }
  const std::string path = std::getenv("SAVE_TEST_CONFIG");
  // Exit code 7 means the child read back what it wrote, 1 that it did not. The inner block
  // destroys the first QSettings, which writes its changes out, before the second is opened.
  EXPECT_EXIT(
      {
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        {
          QSettings prefs("vantrel", "vantrel-gui");
          prefs.setValue(kSaveFolder, "/srv/reports");
        }
        QSettings again("vantrel", "vantrel-gui");
        std::exit(startFolder(again) == "/srv/reports" ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  // Cleared so that a repeat of the test in the same process makes a new folder instead of naming
  // a deleted one.
  unsetenv("SAVE_TEST_CONFIG");
  // The exit code shows only that the value can be read back; the file shows where it is kept and
  // under which key.
  std::ifstream file(path + "/vantrel/vantrel-gui.conf");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("save.folder=/srv/reports"), std::string::npos) << text;
}

TEST(SaveMenu, UnderTheButtonFocusedOnItsFirstRowAndChoosingGivesTheFormat) {
  QWidget canvas;
  canvas.resize(1240, 820);
  auto* button = new QPushButton("Save report", &canvas);
  button->setGeometry(900, 100, 140, 36);
  canvas.show();
  // Without an active window the focus changes the menu depends on would not take place.
  QApplication::setActiveWindow(&canvas);
  std::vector<std::string> chosen;
  QWidget* menu = SaveMenu(&canvas, button, [&](const request::Format& f) { chosen.push_back(f.Value); });
  EXPECT_EQ(menu->parentWidget(), &canvas);
  EXPECT_EQ(menu->pos(), under(*button, *menu));
  // The button spans 900 to 1040 across and 100 to 136 down, so the menu has to end at 1040 and
  // begin at 140. QRect's right() is one less than left plus width, hence the + 1.
  EXPECT_EQ(menu->geometry().right() + 1, 900 + 140);
  EXPECT_EQ(menu->y(), 100 + 36 + 4);
  EXPECT_EQ(Words(menu)[0], "HTML");
  QWidget* first = canvas.focusWidget();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(menu->isAncestorOf(first));

  // One step down from the HTML row is the second format, whose value is "md".
  QTest::keyClick(first, Qt::Key_Down);
  QTest::keyClick(canvas.focusWidget(), Qt::Key_Return);
  EXPECT_EQ(chosen, Strings{"md"});
  EXPECT_TRUE(menu->isHidden());

  // A QPointer, because a menu that has gone is also deleted later.
  QPointer<QWidget> again = SaveMenu(&canvas, button, [&](const request::Format& f) { chosen.push_back(f.Value); });
  QTest::keyClick(canvas.focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(again->isHidden());
  EXPECT_EQ(canvas.focusWidget(), button);
  // Still the one entry from before: Escape hides the menu without choosing.
  EXPECT_EQ(chosen, Strings{"md"});

  // The focus going elsewhere in the window takes the menu away.
  auto* other = new QPushButton("Run again", &canvas);
  other->show();
  QPointer<QWidget> third = SaveMenu(&canvas, button, [&](const request::Format& f) { chosen.push_back(f.Value); });
  EXPECT_FALSE(third->isHidden());
  // Nothing was pressed or chosen; the focusChanged signal alone has to hide the menu.
  other->setFocus();
  EXPECT_TRUE(third->isHidden());
  EXPECT_EQ(chosen, Strings{"md"});
}

// Answers a diagnosis with a report and a save with exit code 6, so the
// window's own preference is never written; keeps every call.
class ReportingPort final : public flow::Port {
 public:
  struct Call {
    std::vector<std::string> args;
    std::optional<std::string> input;
  };
  // Run is const, so what it records is mutable. The lock lets Calls() copy the list while a run
  // on another thread adds to it.
  flow::Process Run(const base::Context&, const std::vector<std::string>& args,
                    const std::optional<std::string>& input) const override {
    std::lock_guard lock(mu_);
    calls_.push_back({args, input});
    // A first argument "--json" marks the diagnosis; a call with another one is taken for the save
    // and fails. front() needs at least one argument.
    if (args.front() != "--json") return {.Code = 6};
    return {.Out = R"({"schema_version":"2.5","tool":{"name":"vantrel","version":"0.3.0"},)"
                   R"("run":{"target":"https://[2001:db8::1]:8443/x"},)"
                   R"("verdict":{"status":"PASS","sentence":"Fine.","exit_code":0},)"
                   R"("layers":[{"id":"L0","name":"Context","status":"PASS","findings":null}]} )" "\n",
            .Code = 0};
  }
  std::vector<Call> Calls() const {
    std::lock_guard lock(mu_);
    return calls_;
  }

 private:
  mutable std::mutex mu_;
  mutable std::vector<Call> calls_;
};

TEST(SaveFromTheWindow, SaveReportOpensTheMenuAndHTMLTheDialogOverTheReportShown) {
  auto port = std::make_shared<ReportingPort>();
  // Declared before `main`, so the frame outlives the window object built on it.
  Frame frame;
  std::unique_ptr<MainWindow> main = NewWindow(frame, {}, "0.3.0", false, port);
  frame.resize(1240, 820);
  frame.show();
  QApplication::setActiveWindow(&frame);
  main->showStart();
  // Taken before and after the diagnosis, so its start can be checked against an interval instead
  // of an exact moment.
  const base::Instant before = base::SystemNow();
  main->form().Address->setText("https://[2001:db8::1]:8443/x");
  QTest::keyClick(main->form().Address, Qt::Key_Return);
  // Keeps the event loop turning so the answer can arrive. It has to be an assertion, since the
  // steps below need the report on screen.
  ASSERT_TRUE(QTest::qWaitFor([&] { return main->flow().Phase() == flow::Phase::Reported; }, 30000));
  const base::Instant after = base::SystemNow();
  EXPECT_GE(main->flow().BeganAt().Unix(), before.Unix());
  EXPECT_LE(main->flow().BeganAt().Unix(), after.Unix());

  parts::Button* save = main->report()->Save;
  QTest::keyClick(save, Qt::Key_Space);
  QWidget* row = frame.focusWidget();
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->parentWidget(), nullptr);
  EXPECT_EQ(Words(row), (Strings{"HTML", "One page to read in a browser or attach to a ticket"}));
  QTest::keyClick(row, Qt::Key_Return);

  saveDialog* dialog = main->saving();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->view().Name->text().toStdString(),
            flow::SuggestedName("https://[2001:db8::1]:8443/x", ".html", main->flow().BeganAt()));
  // Pins the address part by hand, as the check above uses the same function as the window:
  // "[2001:db8::1]" loses its brackets, and the double colon becomes a single dash.
  EXPECT_TRUE(dialog->view().Name->text().startsWith("vantrel-2001-db8-1-"));
  EXPECT_EQ(dialog->view().Folder->text().toStdString(), main->startFolder());
  EXPECT_EQ(frame.focusWidget(), dialog->view().Name);

  QTemporaryDir dir;
  // A fresh folder holds no file of the suggested name, so one press starts the run without a
  // Replace question.
  dialog->view().Folder->setText(dir.path());
  dialog->press();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->save().Step() == flow::SaveFailed; }, 30000));
  std::vector<ReportingPort::Call> calls = port->Calls();
  // The diagnosis comes first and the save second; the save's format follows its "--from=-".
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].args[1], "--format=html");
  EXPECT_EQ(calls[1].input, main->flow().Outcome().Document) << "the report's bytes as printed";

  QTest::keyClick(dialog->view().Cancel, Qt::Key_Space);
  // Cancel ends in the host's closed callback, through which the window forgets the dialog;
  // `dialog` must not be used from here on.
  EXPECT_EQ(main->saving(), nullptr);
  // Closed before it goes, as the program closes it.
  frame.close();
}

}  // namespace
}  // namespace vantrel::gui::window
