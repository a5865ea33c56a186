// The progress track at a share, a fold open and pressed, and a menu's keys.
#include <fmt/format.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/fold.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/menu.hpp"
#include "internal/gui/parts/track.hpp"
#include "internal/gui/words/words.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace parts = gui::parts;
namespace words = gui::words;

Shown Track(const Args& args) {
  const std::string text = args.Get("share", "0");
  float share = 0;
  std::from_chars(text.data(), text.data() + text.size(), share);
  parts::Track* track = parts::NewTrack();
  track->SetShare(share);
  return {std::unique_ptr<QWidget>(track), {}, [track] {
            return std::vector<std::string>{fmt::format("share: {}", track->Share())};
          }};
}

parts::Pressable* Options() {
  return parts::Fold("Options", words::T("options.closed"), true, {parts::Text(parts::Body, "B")});
}

Shown FoldOpen(const Args&) {
  parts::Pressable* fold = Options();
  return {std::unique_ptr<QWidget>(fold), {}, [fold] {
            return std::vector<std::string>{fmt::format("open: {}", fold->Open())};
          }};
}

// The head tapped as the pointer would, by a press and a release on it.
Shown FoldPress(const Args&) {
  parts::Pressable* fold = Options();
  fold->resize(fold->minimumSizeHint());
  const QPointF at(40, 20);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, at, fold->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(fold, &event);
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return {std::unique_ptr<QWidget>(fold), {}, [fold] {
            return std::vector<std::string>{fmt::format("open: {}", fold->Open())};
          }};
}

// Sends `key` to the row that has the focus; whether anyone took it.
bool Press(QWidget& window, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(window.focusWidget(), &event);
  return event.isAccepted();
}

std::string Focused(const parts::MenuParts& menu, QWidget& window) {
  for (std::size_t i = 0; i < menu.Rows.size(); ++i) {
    if (window.focusWidget() == menu.Rows[i]) return std::to_string(i);
  }
  return "none";
}

// Row 0 focused, then Up, Down, Escape and the letter a, each on the row
// that has the focus.
Shown MenuKeys(const Args&) {
  auto left = std::make_shared<int>(0);
  parts::MenuParts menu = parts::Menu(
      {{"JSON", "For tools"}, {"HTML", "For a browser"}, {"Markdown", ""}}, {}, [left] { ++*left; });
  auto window = std::make_unique<QWidget>();
  menu.Menu->setParent(window.get());
  window->setAttribute(Qt::WA_DontShowOnScreen);
  window->show();
  parts::focus(menu.Rows[0]);
  std::vector<std::string> facts;
  Press(*window, Qt::Key_Up);
  facts.push_back("up: " + Focused(menu, *window));
  Press(*window, Qt::Key_Down);
  facts.push_back("down: " + Focused(menu, *window));
  Press(*window, Qt::Key_Escape);
  facts.push_back(fmt::format("left: {}", *left));
  facts.push_back(std::string("letter: ") + (Press(*window, Qt::Key_A) ? "handled" : "unhandled"));
  // Out of the window before it goes, with no focus to lose on the way.
  window->hide();
  menu.Menu->setParent(nullptr);
  return {std::unique_ptr<QWidget>(menu.Menu), {}, [facts] { return facts; }};
}

const Registration kTrack{
    {"track", Track},
    {"fold-open", FoldOpen},
    {"fold-press", FoldPress},
    {"menu-keys", MenuKeys},
};

}  // namespace

}  // namespace vantrel::probe
