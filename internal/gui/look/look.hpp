// The window's one look: a palette of named colour roles, the tint and
// contrast arithmetic over it. Parts and screens name roles, never colour
// values; the tables are complete before any window exists and only read
// afterwards, so no lookup takes a lock.
#pragma once

#include <QColor>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel::gui::look {

// The palette's role names.
inline constexpr std::array<std::string_view, 25> kRoleNames{
    "page",          "sunken",         "surface",        "raised",       "hovered",
    "edge.card",     "edge.control",   "divider",        "ink",          "ink.muted",
    "ink.faint",     "ink.disabled",   "ink.onstatus",   "status.pass",  "status.warn",
    "status.fail",   "status.unknown", "accent",         "accent.hovered", "accent.pressed",
    "accent.on",     "focus",          "focus.on",       "selection",    "chosen",
};

// A colour role: lower-case words, some with a dotted qualifier ("ink.muted").
// A closed type: a role written in code must be one of the palette's, or the
// program does not build, and no other text becomes a role unless asked to.
class Role {
 public:
  // The empty role: none of the palette's.
  constexpr Role() = default;
  consteval Role(const char* name) : name_(name) {
    if (!InPalette(name_)) throw "not a role of the palette";
  }
  // The role outside text names (a switch, a theme colour name); the empty
  // role when the palette has none by that name.
  static constexpr Role Named(std::string_view name) {
    Role role;
    for (std::string_view known : kRoleNames) {
      if (known == name) role.name_ = known;
    }
    return role;
  }

  constexpr std::string_view String() const { return name_; }
  constexpr bool Empty() const { return name_.empty(); }
  friend bool operator==(const Role& a, const Role& b) { return a.name_ == b.name_; }

 private:
  static constexpr bool InPalette(std::string_view name) {
    for (std::string_view known : kRoleNames) {
      if (known == name) return true;
    }
    return false;
  }

  std::string_view name_;
};

// The status a colour speaks for.
using Tone = int;
inline constexpr Tone ToneNeutral = 0;
inline constexpr Tone TonePass = 1;
inline constexpr Tone ToneWarn = 2;
inline constexpr Tone ToneFail = 3;
inline constexpr Tone ToneUnknown = 4;

// The palette colour of `role`; magenta when the palette has no such role,
// so a misspelt role shows at once.
QColor Colour(const Role& role);
bool Known(const Role& role);

// The role of a tone's hue; a tone outside the five speaks with ink.muted.
Role ToneRole(Tone tone);

// Where colours are read: Colour, or a changed palette to see what a
// change would do.
using Colours = std::function<QColor(const Role&)>;

// Face and edge of a status-tinted surface laid on `over`.
QColor Tint(Tone tone, const Role& over);
QColor Tint(Tone tone, const Role& over, const Colours& colours);
QColor TintEdge(Tone tone, const Role& over);

// `under` and `over` mixed channel by channel at `share` of `over`; opaque.
QColor Blend(const QColor& under, const QColor& over, double share);

// WCAG 2 contrast ratio (1 to 21, either order) and relative luminance.
double Contrast(const QColor& a, const QColor& b);
double Luminance(const QColor& c);

// The colour's channels, taken premultiplied, with `alpha`.
QColor Translucent(const QColor& c, int alpha);

// "#rrggbb", lower case; alpha is not written.
std::string Hex(const QColor& c);
// "#rrggbbaa", for checks of the theme's translucent colours.
std::string HexAlpha(const QColor& c);

}  // namespace vantrel::gui::look
