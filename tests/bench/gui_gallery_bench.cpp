// The gallery (vantrel-gui --catalogue) in a real window, started as the
// program starts it: the time from process start until the gallery is shown
// and laid out, then the cost to the window's thread of pressing a Copy
// button (the press, its two seconds of "Copied" and the way back), and the
// time the window takes to close after it. Needs a desktop; run by hand:
//   VANTREL_BUILD=build VANTREL_SOURCE=. sh tests/bench/gui_gallery.sh
#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "internal/gui/window/start_up.hpp"
#include "internal/gui/words/words.hpp"

namespace {

namespace parts = vantrel::gui::parts;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kPresses = 5;

// Milliseconds since the kernel started this process (to its clock's tick).
double SinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The fields after the command's closing parenthesis; start time is the 22nd.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) rest >> field;
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double started = std::stod(field) * 1000.0 / double(sysconf(_SC_CLK_TCK));
  return double(boot.tv_sec) * 1000.0 + double(boot.tv_nsec) / 1e6 - started;
}

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

QElapsedTimer sinceMain;
double mainAt = 0;  // ms after process start at which main began
QElapsedTimer closing;  // from the last press's close to the program's end

// Waits on the event loop until `done` holds after an event; false after
// `limitMs`. The loop sleeps between events, so the wait costs the thread
// nothing of its own.
template <typename Done>
bool Until(Done done, int limitMs) {
  bool late = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&late] { late = true; });
  limit.start(limitMs);
  while (!done() && !late) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return !late;
}

// Counts the paints of one widget.
class Paints final : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

void Click(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

parts::Button* FirstCopy(QWidget* window) {
  const std::string copy = vantrel::gui::words::T("action.copy");
  for (auto* b : window->findChildren<parts::Button*>()) {
    if (b->Label() == copy) return b;
  }
  return nullptr;
}

struct Press {
  double toCopiedMs;   // wall time from the press to "Copied" drawn
  double toCopiedCpu;  // the window thread's time over the same span
  double wholeCpu;     // the thread's time from the press to "Copy" drawn again
};

Press PressOnce(parts::Button* button) {
  Paints paints;
  button->installEventFilter(&paints);
  const std::string copied = vantrel::gui::words::T("action.copied");
  QElapsedTimer wall;
  wall.start();
  const double cpu0 = ThreadMs();
  Click(button);
  Until([&] { return button->Label() == copied && paints.count > 0; }, 10000);
  Press p{double(wall.nsecsElapsed()) / 1e6, ThreadMs() - cpu0, 0};
  const int drawn = paints.count;
  Until([&] { return button->Label() != copied && paints.count > drawn; }, 10000);
  p.wholeCpu = ThreadMs() - cpu0;
  button->removeEventFilter(&paints);
  return p;
}

void Measure(QWidget* window, double shownAt) {
  fmt::print("gallery shown and laid out {:.0f} ms after process start (main began at {:.0f} ms)\n", shownAt,
             mainAt);
  parts::Button* button = FirstCopy(window);
  auto* scroll = window->findChild<parts::Scroll*>();
  if (button == nullptr || scroll == nullptr) {
    fmt::print("no Copy button in the gallery\n");
    QApplication::closeAllWindows();
    return;
  }
  parts::Reveal(*scroll, button);
  Until([] { return false; }, 300);  // the scroll's repaint settles
  std::vector<Press> presses;
  for (int i = 0; i < kPresses; ++i) presses.push_back(PressOnce(button));
  for (const Press& p : presses) {
    fmt::print("Copy: Copied drawn {:.1f} ms after the press ({:.1f} ms of the thread); "
               "press to Copy again {:.1f} ms of the thread\n",
               p.toCopiedMs, p.toCopiedCpu, p.wholeCpu);
  }
  Click(button);
  closing.start();
  QApplication::closeAllWindows();
}

// Watches the application from its construction for the gallery's first
// paint; once it is on screen (the paint flushed), measures.
class Watch final : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(object);
    if (!seen_ && event->type() == QEvent::Paint && w != nullptr && w->isWindow()) {
      seen_ = true;
      QPointer<QWidget> window = w;
      QTimer::singleShot(0, this, [this, window] {
        const double shownAt = mainAt + double(sinceMain.nsecsElapsed()) / 1e6;
        qApp->removeEventFilter(this);
        if (window) Measure(window, shownAt);
      });
    }
    return false;
  }

 private:
  bool seen_ = false;
};

void WatchApplication() { qApp->installEventFilter(new Watch); }
Q_COREAPP_STARTUP_FUNCTION(WatchApplication)

}  // namespace

int main() {
  sinceMain.start();
  mainAt = SinceProcessStart();
  static char name[] = "vantrel-gui";
  static char catalogue[] = "--catalogue";
  char* argv[] = {name, catalogue, nullptr};
  const int code = vantrel::gui::window::Main(2, argv, [] { return std::uint64_t{0}; });
  if (closing.isValid()) fmt::print("closed and ended {} ms after a Copy\n", closing.elapsed());
  return code;
}
