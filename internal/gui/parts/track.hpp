// The progress bar of a running diagnosis: a groove and the filled share.
#pragma once

#include <QWidget>

#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::parts {

class Track final : public QWidget {
 public:
  Track();

  // Clamped to 0..1; redraws only when the share changes.
  void SetShare(float share);
  float Share() const { return share_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout(QSize size);

  float share_ = 0;
  Rectangle* under_;
  Rectangle* over_;
};

// A new track without a parent, at share 0.
Track* NewTrack();

}  // namespace vantrel::gui::parts
