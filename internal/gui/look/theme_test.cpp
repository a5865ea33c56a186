/*
 * Looks up names, styles and icons through a theme and compares the answers with fixed values.
 * Most tests use Theme() over the default base, while Recording stands in as a base where it
 * matters which lookups are handed on. The font test also asks Qt what it really draws, so it
 * needs an application whose font has been set before the test runs.
 */
#include "internal/gui/look/theme.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QFontDatabase>
#include <QFontInfo>

#include <string>
#include <vector>

#include "internal/gui/look/apply.hpp"

namespace vantrel::gui::look {
namespace {

// Records what it is asked, to show what `Ours` hands on.
class Recording : public BaseTheme {
 public:
  // The colour returned is in none of the palette's swatches, so an answer of #010203 can only
  // have come from this base.
  QColor Colour(std::string_view name, Variant variant) const override {
    asked.push_back(fmt::format("{} {}", name, variant == Variant::Dark ? "dark" : "light"));
    return QColor(1, 2, 3);
  }
  // No size table holds 99, so it marks an answer taken from the base.
  int Size(std::string_view) const override { return 99; }
  // Mutable because the lookups that write to it are const.
  mutable std::vector<std::string> asked;
};

TEST(Theme, ColourLookup) {
  const Ours theme = Theme();
  const struct {
    const char* name;
    const char* want;
  } rows[] = {
      {"ink.muted", "#a0a6adff"},  {"focus", "#8ab4f8ff"},      {"selection", "#243f6bff"},
      {"background", "#16181cff"}, {"primary", "#8ab4f8ff"},    {"disabledButton", "#1e2126ff"},
      {"foregroundOnWarning", "#16181cff"}, {"hover", "#e6e8ea10"}, {"pressed", "#e6e8ea1c"},
      {"scrollBar", "#e6e8ea55"},  {"shadow", "#00000066"},     {"scrollBarBackground", "#00000000"},
      {"nope", "#00000000"},
  };
  // Both variants must give the same colour. The alphas show in the last two digits: 16 is 10, 28
  // is 1c, 85 is 55 and the shadow's 102 is 66. The name "nope" runs through each step and ends at
  // the base's transparent colour.
  for (const auto& r : rows) {
    EXPECT_EQ(HexAlpha(theme.Colour(r.name, Variant::Light)), r.want) << r.name;
    EXPECT_EQ(HexAlpha(theme.Colour(r.name, Variant::Dark)), r.want) << r.name;
  }
}

TEST(Theme, UnknownNamesAskTheBaseForDark) {
  Recording base;
  const Ours theme(base);
  EXPECT_EQ(HexAlpha(theme.Colour("tooltip", Variant::Light)), "#010203ff");
  EXPECT_EQ(HexAlpha(theme.Colour("page", Variant::Light)), "#16181cff");
  // Exactly one entry: the light request for "tooltip" was passed on as dark, and "page" was
  // answered from the palette without asking the base.
  EXPECT_EQ(base.asked, std::vector<std::string>{"tooltip dark"});
  EXPECT_EQ(theme.Size("text.mono"), 13);
  EXPECT_EQ(theme.Size("lineSpacing"), 99);
}

TEST(Theme, Sizes) {
  const Ours theme = Theme();
  const std::pair<const char*, int> rows[] = {
      {"text", 14},         {"padding", 4},        {"separator", 1},     {"text.lead", 16},
      {"text.mono", 13},    {"helperText", 12},    {"iconInline", 16},   {"headingText", 22},
      {"inputBorder", 1},   {"inputRadius", 6},    {"innerPadding", 8},  {"subHeadingText", 16},
      {"selectionRadius", 6}, {"lineSpacing", 4},  {"nope", 0},
  };
  // "lineSpacing" is absent from the theme's own table and comes from the base; "nope" is in
  // neither and gives 0.
  for (auto [name, want] : rows) EXPECT_EQ(theme.Size(name), want) << name;
}

TEST(Theme, FontLookup) {
  const Ours theme = Theme();
  const struct {
    TextStyle style;
    const char* file;
    const char* family;
    int weight;
    bool italic;
  } rows[] = {
      {{}, "look-Inter-Regular.otf", "Inter", 400, false},
      {{.Bold = true}, "look-Inter-Bold.otf", "Inter", 700, false},
      {{.Bold = true, .Monospace = true}, "look-DejaVuSansMono.ttf", "DejaVu Sans Mono", 700, false},
      {{.Monospace = true}, "look-DejaVuSansMono.ttf", "DejaVu Sans Mono", 400, false},
      {{.Bold = true, .Italic = true}, "look-Inter-Bold.otf", "Inter", 700, true},
      {{.Symbol = true}, "look-Inter-Regular.otf", "Inter", 400, false},
  };
  for (const auto& r : rows) {
    const Font f = theme.FontFor(r.style);
    EXPECT_EQ(f.File.Name, r.file);
    // The name check alone would not notice an absent file, because Embedded echoes the name it
    // was asked for; only the bytes show that the face was found.
    EXPECT_FALSE(f.File.Bytes.empty());
    EXPECT_EQ(f.Family.toStdString(), r.family);
    EXPECT_EQ(f.Weight, r.weight);
    EXPECT_EQ(f.Italic, r.italic);
  }
}

TEST(Theme, EmbeddedFacesAreTheOnesQtDraws) {
  for (const Font& f : {Theme().FontFor({}), Theme().FontFor({.Monospace = true})}) {
    // QFontInfo describes the font Qt matched, not the one requested, so a face that failed to
    // load would show up as another family.
    const QFontInfo drawn(QtFont(f, 14));
    EXPECT_EQ(drawn.family(), f.Family);
    EXPECT_EQ(drawn.pixelSize(), 14);
  }
  EXPECT_EQ(QApplication::font().family().toStdString(), "Inter");
  EXPECT_EQ(QApplication::font().pixelSize(), 14);
}

TEST(Theme, IconsAreEmbeddedSymbolicDrawings) {
  const Ours theme = Theme();
  for (const char* name : {"search", "cancel", "arrowBack", "documentSave", "viewRefresh",
                           "mediaPlay", "contentClear", "folderOpen", "error", "question",
                           "confirm", "menuDropDown", "menuExpand", "contentCopy"}) {
    const Resource icon = theme.Icon(name);
    // Finding the tag proves two steps at once: the toolkit name maps to a drawing, and that
    // drawing is embedded.
    EXPECT_NE(icon.Bytes.find("<svg"), std::string_view::npos) << name;
  }
  EXPECT_TRUE(theme.Icon("nope").Bytes.empty());
}

}  // namespace
}  // namespace vantrel::gui::look
