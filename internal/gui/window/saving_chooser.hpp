// The folder chooser behind the save dialog's Choose button.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::gui::window {

// Asks for a folder over `over`, starting at `start` (empty: where the
// toolkit starts); none when it was dismissed. Tests answer in its place.
using Chooser = std::function<std::optional<std::string>(QWidget* over, const std::string& start)>;

// The toolkit's own folder dialog, 904 by 544 or what the screen has room
// for, with the window's words.
std::optional<std::string> chooseFolder(QWidget* over, const std::string& start);

// Where the chooser starts for the folder box's text: that folder when the
// text, trimmed, is a whole path to a folder that can be listed; else empty.
std::string chooserStart(std::string_view folderText);

}  // namespace vantrel::gui::window
