#include "internal/gui/window/start_up.hpp"

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QMetaObject>

#include <mutex>

#include "internal/base/interrupts.hpp"
#include "internal/base/standard_descriptors.hpp"
#include "internal/gui/beside/release_beside.hpp"
#include "internal/gui/catalogue/gallery.hpp"
#include "internal/gui/flow/command_line.hpp"
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/window/access.hpp"
#include "internal/gui/window/frame.hpp"
#include "internal/gui/window/open_or_refuse.hpp"
#include "internal/gui/window/refusal.hpp"
#include "internal/gui/window/said.hpp"
#include "internal/gui/window/second_attempt.hpp"
#include "internal/gui/window/tidy.hpp"
#include "internal/gui/window/window.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::window {
namespace {

constexpr const char* kVersion = "0.3.0";
constexpr QSize kWindowSize{1240, 820};
// The application icon, held in the program; the window manager gets it at
// the size a dock shows.
constexpr std::string_view kIcon = "vantrel.png";
constexpr QSize kIconSize{256, 256};

// Where the interrupt watcher finds the application while it runs; the
// lock keeps it from posting to one being destroyed.
std::mutex applicationLock;
QObject* application = nullptr;
bool interrupted = false;

// Closes every window once the loop runs, as their close buttons would.
void CloseLater(QObject* app) {
  QMetaObject::invokeMethod(
      app, [] { QApplication::closeAllWindows(); }, Qt::QueuedConnection);
}

// An interrupt that came before the application still closes its window.
void SetApplication(QObject* app) {
  std::lock_guard lock(applicationLock);
  application = app;
  if (app != nullptr && interrupted) CloseLater(app);
}

// The first interrupt closes the window as its close button does; the
// second leaves at once.
void OnInterrupts(const base::InterruptWatcher::Wait& wait) {
  if (!wait()) return;
  {
    std::lock_guard lock(applicationLock);
    interrupted = true;
    if (application != nullptr) CloseLater(application);
  }
  if (!wait()) return;
  _exit(130);
}

// Fills the window with the main screens, or with the gallery under --catalogue.
base::Error FillWindow(Frame& frame, const look::Resource& icon, const Launch& launch, bool software,
                       std::unique_ptr<MainWindow>& main) {
  if (launch.Catalogue) return ShowCatalogue(frame, icon);
  main = NewWindow(frame, icon, kVersion, software, std::make_shared<flow::commandLinePort>());
  main->showStart();
  return {};
}

}  // namespace

base::Error ShowCatalogue(Frame& window, const look::Resource& icon) {
  base::Result<model::Report> report = model::Decode(model::Example());
  if (!report) return base::Error::New(words::Fill(words::T("cat.noexample"), {WithoutFullStop(report.error())}));
  catalogue::Focusing gallery = catalogue::All(icon, *report);
  window.setWindowTitle(QString::fromStdString(words::T("cat.window")));
  window.SetContent(parts::AtLeast(look::WindowMinWidth, look::WindowMinHeight, gallery.Object));
  gallery.Focus->setFocus();
  return {};
}

int Run(std::vector<std::string> args, const Writer& errOut, Allocated allocated) {
  base::OpenStandardDescriptors();
  // A reader that has gone is a failed write, never death by signal.
  ::signal(SIGPIPE, SIG_IGN);
  base::InterruptWatcher interrupts(OnInterrupts);

  Launch launch = ReadLaunch(std::move(args));
  base::Error loaded;
  if (launch.SoftwareGL) {
    loaded = LoadRendererBeside();
    errOut(LoadingSentence(loaded) + "\n");
  }

  // No renderer ships for this system, so the attempt never looks for one
  // nor starts a copy: it has nothing to call.
  SecondAttempt attempt{.launch = launch,
                        .system = "linux",
                        .executableDir = nullptr,
                        .beside = nullptr,
                        .start = nullptr,
                        .errOut = errOut};
  Said said;
  Refuse refuse{.said = &said, .errOut = errOut, .loaded = loaded};
  // Without a display the toolkit ends the process from inside its log
  // call; the refusal is said there, without a box, which needs a display.
  CaptureLog capture(said, [&] {
    auto [code, why] = attempt.Try();
    if (!why) _exit(code);
    Refuse{.said = &said, .errOut = errOut, .loaded = loaded, .dialog = false}(why, std::nullopt);
    _exit(1);
  });

  // The toolkit reads none of the user's arguments: they are ours.
  static int argc = 1;
  static char name[] = "vantrel-gui";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  SetApplication(&app);
  // Forgotten before the application goes, however start-up ends.
  struct Forget {
    ~Forget() { SetApplication(nullptr); }
  } forget;
  look::Apply(app);
  InstallAccess();
  const look::Resource icon = look::Embedded(kIcon);
  QApplication::setWindowIcon(QIcon(parts::Render(icon, kIconSize, std::nullopt)));

  Frame frame;
  frame.setWindowTitle(QString::fromStdString(words::T("app.name")));
  std::unique_ptr<MainWindow> main;
  if (base::Error err = FillWindow(frame, icon, launch, launch.SoftwareGL && !loaded, main)) {
    errOut(err.Message() + "\n");
    return 1;
  }
  frame.Centre(kWindowSize);
  TidyWhenLeftAlone(frame, std::move(allocated), beside::ReleaseBeside);

  auto loop = [&] {
    capture.WindowExists();
    QApplication::exec();
    return 0;
  };
  return OpenOrRefuse(frame, loop, [&] { return attempt.Try(); }, refuse);
}

int Main(int argc, char** argv, Allocated allocated) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto errOut = [](std::string_view text) {
    while (!text.empty()) {
      ssize_t n = ::write(2, text.data(), text.size());
      if (n <= 0) return;
      text.remove_prefix(size_t(n));
    }
  };
  return Run(std::move(args), errOut, std::move(allocated));
}

}  // namespace vantrel::gui::window
