// The window's one look: a palette of named colour roles, the tint and
// contrast arithmetic over it. Parts and screens name roles, never colour
// values; the tables are complete before any window exists and only read
// afterwards, so no lookup takes a lock.
#pragma once

#include <QColor>

#include <functional>
#include <string>
#include <string_view>

#include "internal/base/word.hpp"

namespace vantrel::gui::look {

// A colour role: lower-case words, some with a dotted qualifier ("ink.muted").
class Role : public base::Word<Role> {
 public:
  using Word::Word;
  Role(const char* role) : Word(std::string(role)) {}
  explicit Role(std::string_view role) : Word(std::string(role)) {}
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
