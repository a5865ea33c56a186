/*
 * Keeps the window's colours in one table of named swatches and derives the rest from it. Colour
 * and Known both go through Find, and the tints blend two looked-up colours by a fixed share. The
 * toolkit tables hold role names rather than colours, so a changed swatch reaches each toolkit
 * name that refers to it.
 */
#include <array>
#include <utility>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"

namespace vantrel::gui::look {
namespace {

// Value is red, green and blue without alpha; the QColor made from it is opaque.
struct Swatch {
  std::string_view Role;
  QRgb Value;
};

// The window is dark whatever variant is asked for.
constexpr std::array<Swatch, 25> kCommon{{
    {"page", 0x16181c},           {"sunken", 0x111317},         {"surface", 0x1e2126},
    {"raised", 0x272b32},         {"hovered", 0x2e333b},        {"edge.card", 0x2c3138},
    {"edge.control", 0x6b7280},   {"divider", 0x2c3138},        {"ink", 0xe6e8ea},
    {"ink.muted", 0xa0a6ad},      {"ink.faint", 0x8f969e},      {"ink.disabled", 0x5f666f},
    {"ink.onstatus", 0x16181c},   {"status.pass", 0x56d364},    {"status.warn", 0xe3b341},
    {"status.fail", 0xff8d8d},    {"status.unknown", 0x7cb7ff}, {"accent", 0x3570d6},
    {"accent.hovered", 0x2f66c6}, {"accent.pressed", 0x2a5bb2}, {"accent.on", 0xffffff},
    {"focus", 0x8ab4f8},          {"focus.on", 0x16181c},       {"selection", 0x243f6b},
    {"chosen", 0x5b93f0},
}};

// Returns a pointer into the constant table, valid for the whole run, or null when no swatch has
// the role's name. An empty role finds nothing.
const Swatch* Find(const Role& role) {
  for (const Swatch& s : kCommon) {
    if (s.Role == role.String()) return &s;
  }
  return nullptr;
}

// The tints' shares of the tone's hue: a quiet face, a stronger edge.
constexpr double kFaceShare = 0.14;
constexpr double kEdgeShare = 0.42;

}  // namespace

// The array is static because the returned span only points at it. A name that is also a role,
// such as "selection", is answered by Ours::Colour before it gets to this table.
std::span<const ToolkitRole> ToolkitRoles() {
  static const ToolkitRole kRoles[] = {
      {"background", "page"},
      {"foreground", "ink"},
      {"placeholder", "ink.faint"},
      {"disabled", "ink.disabled"},
      {"inputBackground", "sunken"},
      {"inputBorder", "edge.control"},
      {"primary", "focus"},
      {"selection", "selection"},
      {"separator", "divider"},
      {"menuBackground", "raised"},
      {"overlayBackground", "raised"},
      {"button", "raised"},
      {"headerBackground", "raised"},
      {"disabledButton", "surface"},
      {"error", "status.fail"},
      {"success", "status.pass"},
      {"warning", "status.warn"},
      {"hyperlink", "ink"},
      {"foregroundOnPrimary", "focus.on"},
      {"foregroundOnError", "ink.onstatus"},
      {"foregroundOnSuccess", "ink.onstatus"},
      {"foregroundOnWarning", "ink.onstatus"},
  };
  return kRoles;
}

// Alpha is out of 255, so 85 lets a third of the ink through.
std::span<const Shade> ToolkitShades() {
  static const Shade kShades[] = {
      {"hover", "ink", 16},
      {"pressed", "ink", 28},
      {"scrollBar", "ink", 85},
  };
  return kShades;
}

QColor Colour(const Role& role) {
  const Swatch* s = Find(role);
  // A missing role shows as opaque magenta instead of failing, so callers that need to tell must
  // ask Known.
  return s ? QColor(s->Value) : QColor(255, 0, 255);
}

bool Known(const Role& role) { return Find(role) != nullptr; }

Role ToneRole(Tone tone) {
  switch (tone) {
    case TonePass: return "status.pass";
    case ToneWarn: return "status.warn";
    case ToneFail: return "status.fail";
    case ToneUnknown: return "status.unknown";
    // ToneNeutral lands here as well as out-of-range tones, which is why Tint and TintEdge handle
    // it before they ask for a role.
    default: return "ink.muted";
  }
}

QColor Tint(Tone tone, const Role& over) { return Tint(tone, over, Colour); }

// The caller supplies the lookup, so the same mix can be made from colours other than the
// palette's. A neutral tone never looks up `over`.
QColor Tint(Tone tone, const Role& over, const Colours& colours) {
  if (tone == ToneNeutral) return colours("raised");
  return Blend(colours(over), colours(ToneRole(tone)), kFaceShare);
}

// Unlike Tint, this has no form that takes a lookup; it reads the palette directly.
QColor TintEdge(Tone tone, const Role& over) {
  if (tone == ToneNeutral) return Colour("edge.card");
  return Blend(Colour(over), Colour(ToneRole(tone)), kEdgeShare);
}

}  // namespace vantrel::gui::look
