/*
 * Makes a row spacer from a rectangle given only a minimum width.
 */
#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {

Rectangle* Gap(float width) {
  auto* gap = new Rectangle();
  gap->SetMinimum({width, 0});
  return gap;
}

}  // namespace vantrel::gui::parts
