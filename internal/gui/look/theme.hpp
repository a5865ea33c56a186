// The theme that answers the toolkit's colour, size, font and icon lookups.
// `Ours` answers from the palette and a few sizes of its own and hands the
// rest to a base theme; Qt has no named theme colours or sizes, so the base
// is a small theme of ours too.
#pragma once

#include <QColor>
#include <QString>

#include <span>
#include <string_view>

#include "internal/gui/look/look.hpp"

namespace vantrel::gui::look {

// A file held in the program as data: a font face or an SVG drawing.
struct Resource {
  std::string_view Name;
  std::string_view Bytes;
};

// Every embedded resource, in the order the build lists them.
std::span<const Resource> Resources();
// The embedded resource called `name`; empty bytes when there is none.
Resource Embedded(std::string_view name);

// The two Inter faces and the monospace face.
Resource InterRegular();
Resource InterBold();
Resource MonospaceFace();

// A toolkit colour name answered by a palette role.
struct ToolkitRole {
  std::string_view Name;
  look::Role Role;
};
// A toolkit colour name answered by a role's colour at a lower alpha.
struct Shade {
  std::string_view Name;
  look::Role Role;
  int Alpha;
};
std::span<const ToolkitRole> ToolkitRoles();
std::span<const Shade> ToolkitShades();

enum class Variant { Light, Dark };

struct TextStyle {
  bool Bold = false;
  bool Italic = false;
  bool Monospace = false;
  bool Symbol = false;
};

// A face to draw text with: the file that holds it and how Qt knows it. A
// style the file lacks (bold of a regular file, italic) is synthesised by Qt.
struct Font {
  Resource File;
  QString Family;
  int Weight = 400;
  bool Italic = false;
};

class BaseTheme {
 public:
  virtual ~BaseTheme() = default;
  // Unknown colours are transparent and unknown sizes 0.
  virtual QColor Colour(std::string_view name, Variant variant) const;
  virtual int Size(std::string_view name) const;
  virtual Font FontFor(TextStyle style) const;
  // An icon by the toolkit's name ("search", "cancel"); empty bytes when unknown.
  virtual Resource Icon(std::string_view name) const;
};

class Ours final : public BaseTheme {
 public:
  explicit Ours(const BaseTheme& base) : base_(&base) {}
  QColor Colour(std::string_view name, Variant variant) const override;
  int Size(std::string_view name) const override;
  Font FontFor(TextStyle style) const override;
  Resource Icon(std::string_view name) const override;

 private:
  const BaseTheme* base_;
};

// The base theme, made on first use.
const BaseTheme& DefaultTheme();
// A new theme over the default base.
Ours Theme();

}  // namespace vantrel::gui::look
