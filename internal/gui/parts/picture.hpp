// A picture of a static resource (an SVG drawing or a PNG image held in the
// program), drawn to fill the widget while keeping its proportions,
// optionally recoloured with one role: symbolic icons and status marks are
// one-colour drawings.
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
  // What the picture asks of its container; 0 x 0 unless set.
  void SetMinimum(QSize minimum);

  QSize minimumSizeHint() const override { return minimum_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  look::Resource resource_;
  std::optional<look::Role> role_;
  QSize minimum_{0, 0};
};

// The drawing at `size` (logical pixels) for a screen of `ratio` device
// pixels to one, so it stays sharp at any scale; recoloured when `colour` is
// given. Pixmaps are kept by name, size, ratio and colour, so a mark shown
// many times is drawn once.
QPixmap Render(const look::Resource& resource, QSize size, std::optional<QColor> colour, qreal ratio = 1);

}  // namespace vantrel::gui::parts
