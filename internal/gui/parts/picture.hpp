// A picture of a static resource (an SVG drawing held in the program), drawn
// to fill the widget while keeping its proportions, optionally recoloured
// with one role: symbolic icons and status marks are one-colour drawings.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <optional>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"

namespace vantrel::gui::parts {

class Picture : public QWidget {
 public:
  explicit Picture(look::Resource resource, QWidget* parent = nullptr);

  // Every drawn pixel takes the role's colour, keeping its coverage.
  void SetColour(std::optional<look::Role> role);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  look::Resource resource_;
  std::optional<look::Role> role_;
};

// The drawing at `size`, recoloured when `colour` is given. Pixmaps are kept
// by name, size and colour, so a mark shown many times is drawn once.
QPixmap Render(const look::Resource& resource, QSize size, std::optional<QColor> colour);

}  // namespace vantrel::gui::parts
