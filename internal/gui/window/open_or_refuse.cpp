/*
 * Tries to show the window and judges success by its native id, not by whether the call threw.
 * With an id it runs the event loop; without one it asks `again` for an exit code, and refuses
 * with 1 when that brings an error instead.
 */
#include "internal/gui/window/open_or_refuse.hpp"

#include <stdexcept>

namespace vantrel::gui::window {

std::exception_ptr Show(QWidget& window) {
  try {
    window.show();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

std::optional<std::string> FailureText(const std::exception_ptr& failure) {
  if (!failure) return std::nullopt;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string("an unknown failure");
  }
}

// internalWinId only reads the id; winId() would create the native window and so make the answer
// true by asking.
bool Shown(const QWidget& window) { return window.internalWinId() != 0; }

int OpenOrRefuse(QWidget& window, const std::function<int()>& run, const std::function<Ended()>& again,
                 const std::function<void(const base::Error&, const std::optional<std::string>&)>& refuse) {
  std::exception_ptr failure = Show(window);
  if (Shown(window)) {
    if (failure) std::rethrow_exception(failure);
    return run();
  }
  auto [code, why] = again();
  if (!why) return code;
  refuse(why, FailureText(failure));
  return 1;
}

}  // namespace vantrel::gui::window
