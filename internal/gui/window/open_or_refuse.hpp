// Showing the one window, and what happens when the toolkit gives none.
#pragma once

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "internal/base/error.hpp"
#include "internal/gui/window/second_attempt.hpp"

namespace vantrel::gui::window {

// Shows the window; a failure raised inside the toolkit's call is returned
// rather than let through.
std::exception_ptr Show(QWidget& window);
// The printed form of a failure, for the refusal.
std::optional<std::string> FailureText(const std::exception_ptr& failure);
// Whether the toolkit gave the window a native one: a non-zero window id.
bool Shown(const QWidget& window);

// Shows the window and runs `run` (the event loop, giving the exit code)
// when a native window exists; otherwise calls `again` and hands back its
// code, or calls `refuse` with its error and gives 1. A failure raised
// while showing a window that exists nonetheless is raised again.
int OpenOrRefuse(QWidget& window, const std::function<int()>& run, const std::function<Ended()>& again,
                 const std::function<void(const base::Error&, const std::optional<std::string>&)>& refuse);

}  // namespace vantrel::gui::window
