#include "internal/gui/look/apply.hpp"

#include <fmt/format.h>

#include <QByteArray>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

#include <string>

namespace vantrel::gui::look {
namespace {

QColor Named(std::string_view name) { return Installed().Colour(name, Variant::Dark); }

// Style sheets take rgba() with a whole alpha; printed by fmt, never by the
// process locale, which Qt sets from the environment.
std::string Css(std::string_view name) {
  const QColor c = Named(name);
  return fmt::format("rgba({},{},{},{})", c.red(), c.green(), c.blue(), c.alpha());
}

QPalette Palette() {
  QPalette p;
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
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, Named("disabled"));
  }
  p.setColor(QPalette::Disabled, QPalette::Button, Named("disabledButton"));
  return p;
}

std::string StyleSheet() {
  const Ours& t = Installed();
  return fmt::format(
      "QLineEdit, QPlainTextEdit, QTextEdit {{ background: {bg}; color: {fg};"
      " border: {border}px solid {edge}; border-radius: {radius}px; padding: {pad}px;"
      " selection-background-color: {sel}; selection-color: {fg}; }}\n"
      "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus {{ border-color: {focus}; }}\n"
      "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled {{ color: {off}; }}\n"
      "QCheckBox {{ color: {fg}; spacing: {inner}px; }}\n"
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

void Register(const Resource& face) {
  QFontDatabase::addApplicationFontFromData(
      QByteArray::fromRawData(face.Bytes.data(), static_cast<qsizetype>(face.Bytes.size())));
}

}  // namespace

const Ours& Installed() {
  static const Ours theme = Theme();
  return theme;
}

QFont QtFont(const Font& font, int pixelSize) {
  QFont f(font.Family);
  f.setPixelSize(pixelSize);
  f.setWeight(static_cast<QFont::Weight>(font.Weight));
  f.setItalic(font.Italic);
  return f;
}

void Apply(QApplication& app) {
  for (const Resource& face : {InterRegular(), InterBold(), MonospaceFace()}) Register(face);
  app.setStyle(QStyleFactory::create("Fusion"));
  app.setPalette(Palette());
  app.setFont(QtFont(Installed().FontFor({}), Installed().Size("text")));
  app.setStyleSheet(QString::fromStdString(StyleSheet()));
}

}  // namespace vantrel::gui::look
