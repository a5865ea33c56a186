/*
 * Measures and paints a push button. The state comes from the Touchable base; at each paint LookOf
 * turns it and the kind into colour roles, which are looked up in the theme only then. The size
 * depends on kind, label, fitted texts and icon but not on the state, so a state change needs a
 * repaint and no new placing. Changes of text go through Resized, which makes the containers
 * measure again only when the minimum really differs.
 */
#include "internal/gui/parts/button.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/picture.hpp"
#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::parts {
namespace {

// Room beside the label, and what an icon and its gap add.
constexpr int kLabelRoom = 2 * look::InsetControl;
constexpr int kIconRoom = look::IconControl + look::GapInline;

QColor ColourOf(const std::optional<look::Role>& role) {
  return role ? look::Colour(*role) : QColor(Qt::transparent);
}

ButtonLook Primary(State s) {
  switch (s) {
    case State::Hover: return {look::Role("accent.hovered"), {}, "accent.on"};
    case State::Press: return {look::Role("accent.pressed"), {}, "accent.on"};
    case State::Disabled: return {look::Role("raised"), {}, "ink.disabled"};
    // Rest and Focused share this look; the focus ring is added in paintEvent.
    default: return {look::Role("accent"), {}, "accent.on"};
  }
}

ButtonLook Secondary(State s) {
  switch (s) {
    case State::Hover: return {look::Role("hovered"), look::Role("edge.control"), "ink"};
    case State::Press: return {look::Role("surface"), look::Role("edge.control"), "ink"};
    case State::Disabled: return {look::Role("surface"), look::Role("edge.card"), "ink.disabled"};
    default: return {look::Role("raised"), look::Role("edge.control"), "ink"};
  }
}

ButtonLook Quiet(State s) {
  switch (s) {
    case State::Hover: return {look::Role("raised"), {}, "ink"};
    case State::Press: return {look::Role("hovered"), {}, "ink"};
    case State::Disabled: return {{}, {}, "ink.disabled"};
    // With no face or edge, whatever lies behind the button shows through.
    default: return {{}, {}, "ink.muted"};
  }
}

}  // namespace

ButtonLook LookOf(Kind kind, State state) {
  switch (kind) {
    case Kind::Primary: return Primary(state);
    case Kind::Secondary: return Secondary(state);
    default: return Quiet(state);
  }
}

Button::Button(Kind kind, std::string label, std::optional<look::Resource> icon,
               std::function<void()> tapped)
    : Touchable(nullptr),
      OnTapped(std::move(tapped)),
      kind_(kind),
      label_(std::move(label)),
      icon_(std::move(icon)) {}

Button* Button::Fit(std::vector<std::string> texts) {
  // Taken before the texts change, as Resized compares it with the new minimum.
  const QSize before = minimumSizeHint();
  fits_ = std::move(texts);
  Resized(before);
  return this;
}

Button* Button::Pin(State s) {
  PinState(s);
  return this;
}

void Button::SetLabel(std::string label) {
  if (label == label_) return;
  const QSize before = minimumSizeHint();
  label_ = std::move(label);
  Resized(before);
}

void Button::Resized(QSize before) {
  // A label as wide as one it fits re-places nothing around the button.
  if (minimumSizeHint() != before) {
    // Remembered sizes up the parent chain are dropped first, so whoever measures after
    // updateGeometry gets fresh ones.
    Changed(this);
    updateGeometry();
  }
  // Needed even at an unchanged size, since the text itself may differ.
  update();
}

void Button::Refresh() { update(); }

void Button::Tapped(std::optional<QPointF>) {
  // An empty std::function throws when called, and a button may have no handler.
  if (OnTapped) OnTapped();
}

// Measuring and painting both take the font from here, so the room reserved matches the text
// drawn; Primary is bold and therefore wider.
QFont Button::Font() const {
  const look::Ours& theme = look::Installed();
  return look::QtFont(theme.FontFor({.Bold = kind_ == Kind::Primary}), theme.Size("text"));
}

double Button::LabelWidth(const std::string& text) const {
  return std::ceil(QFontMetricsF(Font()).horizontalAdvance(QString::fromStdString(text)));
}

QSize Button::minimumSizeHint() const {
  double w = LabelWidth(label_);
  // The current label counts too, so one wider than all the fitted texts still widens the button.
  for (const std::string& text : fits_) w = std::max(w, LabelWidth(text));
  const int room = kLabelRoom + (icon_ ? kIconRoom : 0);
  return {static_cast<int>(w) + room, look::ControlHeight};
}

void Button::paintEvent(QPaintEvent*) {
  const State state = Current();
  const ButtonLook look = LookOf(kind_, state);
  const QColor ink = look::Colour(look.Ink);
  const QRectF box(rect());
  const double radius = look::RadiusControl;
  QPainter painter(this);
  PaintRounded(painter, box, {radius, radius, radius, radius}, ColourOf(look.Face),
               ColourOf(look.Edge), look::Hairline);

  const QFont font = Font();
  const QFontMetricsF metrics(font);
  const double labelWidth = LabelWidth(label_);
  // Icon and label are centred as one group, by the label's own width and not the fitted one. In a
  // box 124 wide with a label of 60 and 24 for icon and gap, the icon starts at 20 and the label
  // at 44.
  double x = (box.width() - labelWidth - (icon_ ? kIconRoom : 0)) / 2;
  if (icon_) {
    const QSize side(look::IconControl, look::IconControl);
    painter.drawPixmap(QPointF(x, (box.height() - side.height()) / 2), Render(*icon_, side, ink, devicePixelRatioF()));
    x += kIconRoom;
  }
  const double labelHeight = std::ceil(metrics.height());
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QRectF(x, (box.height() - labelHeight) / 2, labelWidth, labelHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString(label_));

  // Only a focused button at rest shows the ring: under the pointer it shows Hover.
  if (state == State::Focused) {
    // Drawn last, so that the ring covers the edge and the face beneath it.
    PaintRounded(painter, box, {radius, radius, radius, radius}, Qt::transparent,
                 look::Colour("focus"), look::StrokeFocus);
  }
}

Button* NewButton(Kind kind, std::string label, std::optional<look::Resource> icon,
                  std::function<void()> tapped) {
  return new Button(kind, std::move(label), std::move(icon), std::move(tapped));
}

}  // namespace vantrel::gui::parts
