// The copy button of command blocks and notices: it puts its line on the
// clipboard, exactly as the faces show it, and reads "Copied" until two
// seconds after the last press.
#pragma once

#include <QVariantAnimation>

#include <functional>
#include <string_view>

#include "internal/gui/parts/button.hpp"

namespace vantrel::gui::parts {

// Starts the confirmation's clock. The toolkit's own runs it on the event
// loop; tests give a fake that ticks it by hand.
using Start = std::function<void(QVariantAnimation&)>;
Start ToolkitStart();

// `copied` makes the button start in its copied state, which it keeps
// until it is pressed and its clock runs out.
Button* CopyButton(std::string_view line, bool copied, Start start = ToolkitStart());

}  // namespace vantrel::gui::parts
