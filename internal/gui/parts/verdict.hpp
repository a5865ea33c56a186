// The verdict card that opens the report screen: the verdict's status and
// sentence in large type, four facts of the run under them, and the tone
// of the status on a stripe and a large mark. It keeps no state.
#pragma once

#include <QWidget>

#include <array>
#include <string>

#include "internal/gui/model/model.hpp"

namespace vantrel::gui::parts {

// The card, built from Verdict, DurationMS, Privilege, OS and Arch only.
QWidget* Verdict(const model::Report& report);

// Exit code, duration, privilege and platform, as the card writes them.
// Numbers never follow the process locale, which Qt sets from the desktop.
std::array<std::string, 4> VerdictFacts(const model::Report& report);

}  // namespace vantrel::gui::parts
