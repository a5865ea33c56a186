// Opening an address in the desktop's browser. The desktop's opener is
// started detached and the call returns at once, so it runs on the user
// interface thread; `done` is posted back to that thread all the same, so a
// caller never sees its callback run inside its own call.
#pragma once

#include <QUrl>

#include <functional>

#include "internal/base/error.hpp"

namespace vantrel::gui::beside {

// Called on the user interface thread with no error when the desktop took
// the address.
using Opened = std::function<void(base::Error)>;
// The window's way to open an address; tests hand in their own.
using Browse = std::function<void(const QUrl& address, Opened done)>;

void OpenBeside(const QUrl& address, Opened done);

}  // namespace vantrel::gui::beside
