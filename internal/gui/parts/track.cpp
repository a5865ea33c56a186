/*
 * Draws a progress bar as two rectangles that start at the left edge: a groove of full width and,
 * over it, a bar as wide as the share. SetShare and resizeEvent both go through Layout, so the
 * filled width always follows from the stored share and the given size.
 */
#include "internal/gui/parts/track.hpp"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"

namespace vantrel::gui::parts {
namespace {

constexpr double kRadius = 3;

Rectangle* TrackBar(Track* track, const look::Role& fill) {
  auto* r = new Rectangle(track);
  r->SetFill(look::Colour(fill));
  r->SetRadius(kRadius);
  return r;
}

void Size(QWidget* w, QSize size) {
  if (w->size() == size) return;
  w->setGeometry({{0, 0}, size});
  w->update();
}

}  // namespace

Track::Track() : under_(TrackBar(this, "raised")), over_(TrackBar(this, "accent")) {}

void Track::SetShare(float share) {
  // A share worked out from a zero time limit must not poison the width.
  share = std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f);
  // NaN has to be gone by now: it never equals itself, so it would redraw on every call.
  if (share == share_) return;
  share_ = share;
  Layout(size());
  // Size skips a bar whose rounded width stays the same: at 100 wide, 0.501 and 0.502 both give
  // 50. This call repaints it anyway.
  over_->update();
}

QSize Track::minimumSizeHint() const { return {0, look::TrackHeight}; }

void Track::resizeEvent(QResizeEvent* event) { Layout(event->size()); }

void Track::Layout(QSize size) {
  Size(under_, size);
  const int filled = static_cast<int>(std::lround(size.width() * static_cast<double>(share_)));
  Size(over_, {filled, size.height()});
}

Track* NewTrack() { return new Track(); }

}  // namespace vantrel::gui::parts
