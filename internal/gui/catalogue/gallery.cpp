/*
 * Stacks the four pages without gaps in one vertical scroll and passes on the focus box, which the
 * first page supplies.
 */
#include "internal/gui/catalogue/gallery.hpp"

#include "internal/gui/catalogue/palette.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/scroll.hpp"

namespace vantrel::gui::catalogue {

Focusing All(const look::Resource& icon, const model::Report& report) {
  Focusing parts = Parts(icon, report);
  QWidget* pages = parts::Stack(0, {parts.Object, ToolParts(), Palette(), TypeLadder(report)});
  return {parts::VScroll(pages), parts.Focus};
}

}  // namespace vantrel::gui::catalogue
