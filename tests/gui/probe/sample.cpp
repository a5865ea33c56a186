/*
 * Gathers the samples that Registration objects add during start-up into one list, which Samples()
 * exposes as a view; the rest looks up switches, wraps widgets for drawing and sends synthetic key
 * presses.
 */
#include "tests/gui/probe/sample.hpp"

#include <QApplication>
#include <QKeyEvent>

#include <utility>

namespace vantrel::probe {

namespace {

std::vector<Sample>& All() {
  // Built on first use, so a Registration in another source file can add to it whatever order the
  // start-up objects are constructed in.
  static std::vector<Sample> all;
  return all;
}

}  // namespace

std::string Args::Get(std::string_view name, std::string_view otherwise) const {
  auto it = Switches.find(name);
  return std::string(it == Switches.end() ? otherwise : std::string_view(it->second));
}

Registration::Registration(std::initializer_list<Sample> samples) {
  All().insert(All().end(), samples.begin(), samples.end());
}

std::span<const Sample> Samples() { return All(); }

Shown AsShown(QWidget* part, std::vector<std::string> facts) {
  return {std::unique_ptr<QWidget>(part), {}, [facts = std::move(facts)] { return facts; }};
}

void PressKey(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(w, &event);
}

}  // namespace vantrel::probe
