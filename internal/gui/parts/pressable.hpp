// A tappable face whose look a callback draws for each state, and which may
// open to show a body under its head: rail entries, tabs, folds, menu
// entries and trust-matrix rows.
#pragma once

#include <QPointer>

#include <functional>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/touch.hpp"

namespace vantrel::gui::parts {

// What a draw callback gives: a face behind everything (may be null) and
// the head. Both are new widgets, owned by the pressable from then on.
struct Drawn {
  QWidget* Face = nullptr;
  QWidget* Head = nullptr;
};
using DrawFunc = std::function<Drawn(State state, bool open)>;

class Pressable final : public Touchable, public Measured {
 public:
  // `body` (may be null) is shown under the head while open; the pressable
  // owns it.
  Pressable(DrawFunc draw, QWidget* body, bool open);

  Pressable* Pin(State s);

  bool Open() const { return open_; }
  // Whether it opens to show a body: a fold or a matrix row, not a
  // chooser's entry.
  bool HasBody() const { return body_ != nullptr; }
  // Redraws only when `open` changes.
  void SetOpen(bool open);

  // Runs on a tap of the head (after opening or closing) while enabled.
  std::function<void()> OnTapped;
  // Given each key first; true when it took the key, so that a press key
  // does nothing more.
  std::function<bool(QKeyEvent*)> Keyed;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  qreal MeasureWidth() const override;
  qreal MeasureHeight(qreal width) const override;
  void PlaceIn(QSizeF size) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void Refresh() override;
  void Tapped(std::optional<QPointF> at) override;
  bool Handled(QKeyEvent* event) override;

 private:
  bool BodyShown() const { return body_ != nullptr && open_; }
  // Places head and body at the widget's size, if it has one.
  void Reflow();
  void TellOpen();

  DrawFunc draw_;
  QPointer<QWidget> body_;
  bool open_;
  QPointer<QWidget> face_;
  QPointer<QWidget> head_;
  qreal headHeight_ = 0;
  QSize lastMinimum_{-1, -1};
};

// A new pressable without a parent; the container it is put in owns it.
Pressable* NewPressable(DrawFunc draw, QWidget* body = nullptr, bool open = false);

}  // namespace vantrel::gui::parts
