// The cards of the tools page: every part of a tool's page in each of its
// states, with the token tool's words and example values.
#pragma once

#include <QWidget>

#include <string>

namespace vantrel::gui::catalogue {

QWidget* tabs();
QWidget* toolList();
// Four copies of the token tool's first box as the tools place builds it;
// none when the catalogue has no such box.
QWidget* toolInput();
QWidget* toolAnswer();

// What the code card shows and its copy button copies.
std::string sampleCode();

}  // namespace vantrel::gui::catalogue
