/*
 * Resolves names by scanning small constant tables in a fixed order and falling through to the
 * base theme when none matches. A colour is tried as a role, a toolkit name, a shade and two fixed
 * names before the base is asked. Font and icon files are found by name through Embedded, which
 * reports a miss as empty bytes, not as an error. Ours holds only a pointer to its base, so the
 * base must outlive it.
 */
#include "internal/gui/look/theme.hpp"

#include <utility>

namespace vantrel::gui::look {
namespace {

struct NamedSize {
  std::string_view Name;
  int Value;
};

constexpr NamedSize kOurSizes[] = {
    {"text", 14},         {"padding", 4},        {"separator", 1},       {"text.lead", 16},
    {"text.mono", 13},    {"helperText", 12},    {"iconInline", 16},     {"headingText", 22},
    {"inputBorder", 1},   {"inputRadius", 6},    {"innerPadding", 8},    {"subHeadingText", 16},
    {"selectionRadius", 6},
};

constexpr NamedSize kBaseSizes[] = {
    {"lineSpacing", 4},
    {"scrollBarSize", 10},
    {"scrollBarMinSize", 24},
};

// The toolkit's icon names and the drawings that stand for them.
constexpr std::pair<std::string_view, std::string_view> kIcons[] = {
    {"search", "system-search"},      {"cancel", "window-close"},
    {"arrowBack", "go-previous"},     {"documentSave", "document-save"},
    {"viewRefresh", "view-refresh"},  {"mediaPlay", "media-playback-start"},
    {"contentClear", "edit-clear"},   {"folderOpen", "folder-open"},
    {"error", "dialog-error"},        {"question", "dialog-question"},
    {"confirm", "object-select"},     {"menuDropDown", "pan-down"},
    {"menuExpand", "pan-end"},        {"contentCopy", "edit-copy"},
};

// Null tells a missing name from a size of 0, which lets Ours::Size fall back to the base only on
// a real miss.
template <std::size_t N>
const NamedSize* FindSize(const NamedSize (&table)[N], std::string_view name) {
  for (const NamedSize& s : table) {
    if (s.Name == name) return &s;
  }
  return nullptr;
}

}  // namespace

Resource Embedded(std::string_view name) {
  for (const Resource& r : Resources()) {
    if (r.Name == name) return r;
  }
  // On a miss the result's Name still views the caller's text, so it must not be kept longer than
  // that text.
  return {name, {}};
}

Resource InterRegular() { return Embedded("look-Inter-Regular.otf"); }
Resource InterBold() { return Embedded("look-Inter-Bold.otf"); }
Resource MonospaceFace() { return Embedded("look-DejaVuSansMono.ttf"); }

QColor BaseTheme::Colour(std::string_view, Variant) const { return QColor(0, 0, 0, 0); }

int BaseTheme::Size(std::string_view name) const {
  const NamedSize* s = FindSize(kBaseSizes, name);
  return s ? s->Value : 0;
}

Font BaseTheme::FontFor(TextStyle style) const {
  const int weight = style.Bold ? 700 : 400;
  // Monospace is decided before bold because one file serves both weights; a bold request still
  // carries weight 700.
  if (style.Monospace) return {MonospaceFace(), "DejaVu Sans Mono", weight, style.Italic};
  return {style.Bold ? InterBold() : InterRegular(), "Inter", weight, style.Italic};
}

Resource BaseTheme::Icon(std::string_view name) const {
  // A listed name whose drawing is not embedded also comes back with empty bytes, but under the
  // drawing's name.
  for (auto [toolkit, file] : kIcons) {
    if (toolkit == name) return Embedded(file);
  }
  return {name, {}};
}

QColor Ours::Colour(std::string_view name, Variant) const {
  // Roles go first, so a name that is both a role and a toolkit name, such as "selection", gets
  // the role's swatch.
  if (const Role role = Role::Named(name); Known(role)) return look::Colour(role);
  for (const ToolkitRole& t : ToolkitRoles()) {
    if (t.Name == name) return look::Colour(t.Role);
  }
  for (const Shade& s : ToolkitShades()) {
    // "pressed" takes the ink e6e8ea at alpha 28 and gives e6e8ea1c.
    if (s.Name == name) return Translucent(look::Colour(s.Role), s.Alpha);
  }
  if (name == "shadow") return QColor(0, 0, 0, 102);
  // BaseTheme would give the same transparent colour, but answering here makes it hold over any
  // base.
  if (name == "scrollBarBackground") return QColor(0, 0, 0, 0);
  // The window has one, dark, look whatever variant was asked for.
  return base_->Colour(name, Variant::Dark);
}

int Ours::Size(std::string_view name) const {
  const NamedSize* s = FindSize(kOurSizes, name);
  return s ? s->Value : base_->Size(name);
}

Font Ours::FontFor(TextStyle style) const {
  // BaseTheme does not look at Symbol, so over the default base a plain symbol style still gets
  // Inter Regular.
  if (style.Monospace || style.Italic || style.Symbol) return base_->FontFor(style);
  return style.Bold ? Font{InterBold(), "Inter", 700, false}
                    : Font{InterRegular(), "Inter", 400, false};
}

Resource Ours::Icon(std::string_view name) const { return base_->Icon(name); }

const BaseTheme& DefaultTheme() {
  // Built once on the first call; the themes made by Theme point at this one object.
  static const BaseTheme base;
  return base;
}

Ours Theme() { return Ours(DefaultTheme()); }

}  // namespace vantrel::gui::look
