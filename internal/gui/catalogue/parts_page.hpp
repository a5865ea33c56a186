// The cards of the parts page: every block the report screens are made of,
// each in every visual state, drawn from the example report.
#pragma once

#include <QWidget>

#include <vector>

#include "internal/gui/catalogue/gallery.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/model/model.hpp"
#include "internal/gui/screens/links.hpp"

namespace vantrel::gui::catalogue {

// Two header bars; the first holds `links`, the second links of its own.
QWidget* header(const look::Resource& icon, const model::Report& report,
                const std::vector<screens::Link>& links);
QWidget* marks();
QWidget* badges();
QWidget* buttons();
Focusing fields();
// The fix commands of the sixth layer's CurrentUser and LocalMachine rows;
// a report without such rows gives empty command lines.
QWidget* commands(const model::Report& report);
// Rows of the sixth layer's stores; a report in which no store trusts, or
// none refuses, stands in a "pip" row for it.
QWidget* matrix(const model::Report& report);
QWidget* rail(const model::Report& report);

}  // namespace vantrel::gui::catalogue
