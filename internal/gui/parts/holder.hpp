// The base of the window's own widgets that draw one object tree and nothing
// else (rail, tabs, tool list, field note): a container whose one object
// fills it, so it is placed as synchronously as any other container.
#pragma once

#include <QWidget>

#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::parts {

class Holder : public Box {
 public:
  explicit Holder(QWidget* object);

  // Places the object again and tells the container the minimum may have
  // changed: for owners that show or hide what is inside.
  void Refresh();
};

}  // namespace vantrel::gui::parts
