/*
 * Gives the Qt application its fonts, style, palette and default font, and builds the style sheet
 * that stock controls are given one by one. Palette and sheet take their colours by name from the
 * single theme Installed() holds, in its dark variant, while the tick box painter asks for palette
 * roles through Colour. Apply does not set the sheet; a control gets it through Dressed in the
 * header.
 */
#include "internal/gui/look/apply.hpp"

#include <fmt/format.h>

#include <QByteArray>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>

#include <string>

#include "internal/gui/look/measures.hpp"

namespace vantrel::gui::look {
namespace {

// The name is looked up at run time, so a misspelt one still builds, unlike a Role written in
// code.
QColor Named(std::string_view name) { return Installed().Colour(name, Variant::Dark); }

// Style sheets take rgba() with a whole alpha; printed by fmt, never by the
// process locale, which Qt sets from the environment.
std::string Css(std::string_view name) {
  const QColor c = Named(name);
  return fmt::format("rgba({},{},{},{})", c.red(), c.green(), c.blue(), c.alpha());
}

QPalette Palette() {
  QPalette p;
  // Without a colour group, setColor writes the active, inactive and disabled groups alike.
  const auto set = [&p](QPalette::ColorRole role, std::string_view name) {
    p.setColor(role, Named(name));
  };
  set(QPalette::Window, "background");
  set(QPalette::WindowText, "foreground");
  set(QPalette::Base, "inputBackground");
  set(QPalette::AlternateBase, "surface");
  set(QPalette::Text, "foreground");
  set(QPalette::PlaceholderText, "placeholder");
  set(QPalette::Button, "button");
  set(QPalette::ButtonText, "foreground");
  set(QPalette::BrightText, "foregroundOnError");
  set(QPalette::Highlight, "selection");
  set(QPalette::HighlightedText, "foreground");
  set(QPalette::Link, "hyperlink");
  set(QPalette::LinkVisited, "hyperlink");
  set(QPalette::ToolTipBase, "overlayBackground");
  set(QPalette::ToolTipText, "foreground");
  set(QPalette::Light, "inputBorder");
  set(QPalette::Midlight, "separator");
  set(QPalette::Mid, "separator");
  set(QPalette::Dark, "separator");
  set(QPalette::Shadow, "shadow");
  // The disabled colours must come after the calls above, which would otherwise overwrite them
  // with the normal ones.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, Named("disabled"));
  }
  p.setColor(QPalette::Disabled, QPalette::Button, Named("disabledButton"));
  return p;
}

}  // namespace

std::string StyleSheet() {
  const Ours& t = Installed();
  // Doubled braces print as single ones for the sheet; single braces are fmt's named arguments.
  // The handle's radius is half the bar's thickness, so a bar of 12 gets ends rounded by 6.
  // Zero-sized add-line and sub-line take away the arrow buttons.
  return fmt::format(
      "QLineEdit, QPlainTextEdit, QTextEdit {{ background: {bg}; color: {fg};"
      " border: {border}px solid {edge}; border-radius: {radius}px; padding: {pad}px;"
      " selection-background-color: {sel}; selection-color: {fg}; }}\n"
      "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus {{ border-color: {focus}; }}\n"
      "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled {{ color: {off}; }}\n"
      "QCheckBox {{ color: {fg}; spacing: {inner}px; }}\n"
      "QCheckBox:disabled {{ color: {off}; }}\n"
      "QScrollBar:vertical {{ background: {track}; width: {bar}px; margin: 0; }}\n"
      "QScrollBar:horizontal {{ background: {track}; height: {bar}px; margin: 0; }}\n"
      "QScrollBar::handle {{ background: {thumb}; border-radius: {half}px; }}\n"
      "QScrollBar::handle:vertical {{ min-height: {min}px; }}\n"
      "QScrollBar::handle:horizontal {{ min-width: {min}px; }}\n"
      "QScrollBar::handle:hover {{ background: {fg}; }}\n"
      "QScrollBar::add-line, QScrollBar::sub-line {{ width: 0; height: 0; }}\n"
      "QScrollBar::add-page, QScrollBar::sub-page {{ background: none; }}\n",
      fmt::arg("bg", Css("inputBackground")), fmt::arg("fg", Css("foreground")),
      fmt::arg("border", t.Size("inputBorder")), fmt::arg("edge", Css("inputBorder")),
      fmt::arg("radius", t.Size("inputRadius")), fmt::arg("pad", t.Size("padding")),
      fmt::arg("sel", Css("selection")), fmt::arg("focus", Css("primary")),
      fmt::arg("off", Css("disabled")), fmt::arg("inner", t.Size("innerPadding")),
      fmt::arg("track", Css("scrollBarBackground")), fmt::arg("bar", t.Size("scrollBarSize")),
      fmt::arg("thumb", Css("scrollBar")), fmt::arg("half", t.Size("scrollBarSize") / 2),
      fmt::arg("min", t.Size("scrollBarMinSize")));
}

namespace {

// Fusion edges a tick box a shade darker than the window, which on the dark
// page cannot be seen; ours has the control edge of every other control, and
// is drawn as shapes, so it is sharp at any scale.
constexpr qreal kTickRadius = 3;

// Overrides one primitive and leaves the rest to the style handed to the constructor.
class TickStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_IndicatorCheckBox) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    // A one-pixel line is centred on its path, so the half-pixel inset puts it on whole pixels: a
    // 16 wide box at 0 runs from 0.5 to 15.5, and its left edge covers pixel 0 exactly.
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // The painter is the caller's; its pen, brush and render hint are put back by restore() below.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Colour(enabled ? Role("edge.control") : Role("edge.card")), Hairline));
    // Disabled wins over ticked, so a ticked disabled box loses the accent and only its mark shows
    // the state. A partly ticked box keeps the sunken face.
    painter->setBrush(!enabled ? Colour("surface") : on ? Colour("accent") : Colour("sunken"));
    painter->drawRoundedRect(box, kTickRadius, kTickRadius);
    if (on || (option->state & State_NoChange)) {
      const qreal w = box.width();
      const qreal h = box.height();
      QPainterPath mark;
      if (on) {
        // The points are shares of the box, so the tick scales with it. In a 15 by 15 box at 0.5
        // they fall at (4.25, 8.3), (6.95, 11) and (11.9, 5.3).
        mark.moveTo(box.left() + 0.25 * w, box.top() + 0.52 * h);
        mark.lineTo(box.left() + 0.43 * w, box.top() + 0.70 * h);
        mark.lineTo(box.left() + 0.76 * w, box.top() + 0.32 * h);
      } else {
        mark.moveTo(box.left() + 0.27 * w, box.center().y());
        mark.lineTo(box.left() + 0.73 * w, box.center().y());
      }
      // drawPath also fills an open path with the current brush, and the mark is meant to be a
      // stroke only.
      painter->setBrush(Qt::NoBrush);
      painter->setPen(QPen(Colour(enabled ? Role("accent.on") : Role("ink.disabled")), StrokeFocus, Qt::SolidLine,
                           Qt::RoundCap, Qt::RoundJoin));
      painter->drawPath(mark);
    }
    painter->restore();
  }
};

// fromRawData wraps the bytes without copying them, so the storage behind face.Bytes must outlive
// any use Qt makes of it.
void Register(const Resource& face) {
  QFontDatabase::addApplicationFontFromData(
      QByteArray::fromRawData(face.Bytes.data(), static_cast<qsizetype>(face.Bytes.size())));
}

}  // namespace

// Built on the first call, from whichever function asks first, and kept to the end of the program,
// so references to it stay valid.
const Ours& Installed() {
  static const Ours theme = Theme();
  return theme;
}

QFont QtFont(const Font& font, int pixelSize) {
  QFont f(font.Family);
  f.setPixelSize(pixelSize);
  // The cast converts nothing: font.Weight must already be on the scale of QFont::Weight.
  f.setWeight(static_cast<QFont::Weight>(font.Weight));
  f.setItalic(font.Italic);
  return f;
}

void Apply(QApplication& app) {
  // The faces are registered before setFont below, so that the family name can resolve to them.
  for (const Resource& face : {InterRegular(), InterBold(), MonospaceFace()}) Register(face);
  // The application takes ownership of the style, and the proxy of the Fusion style inside it. The
  // palette follows because setting a style can bring in that style's own colours.
  app.setStyle(new TickStyle(QStyleFactory::create("Fusion")));
  app.setPalette(Palette());
  app.setFont(QtFont(Installed().FontFor({}), Installed().Size("text")));
}

}  // namespace vantrel::gui::look
