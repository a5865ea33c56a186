/*
 * Pins the palette's colours and the colour arithmetic to exact values, so a changed swatch, share
 * or rounding rule fails an expectation. A role goes through Colour, or a tone and a ground
 * through Tint and TintEdge, and Hex or HexAlpha turns the result into text to compare. The rules
 * on what may become a role are held by static_assert, so breaking one stops the build.
 */
#include "internal/gui/look/look.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace vantrel::gui::look {
namespace {

TEST(Palette, ColourOfKnownAndUnknownRoles) {
  EXPECT_EQ(Hex(Colour("page")), "#16181c");
  EXPECT_EQ(Hex(Colour("chosen")), "#5b93f0");
  EXPECT_EQ(Colour("ink").alpha(), 255);
  // The names try wrong case, a trailing dot, a bare prefix of real roles and the empty text.
  // Matching is exact, so each ends in the opaque magenta that Colour gives when it finds no
  // swatch.
  for (std::string_view name : {"nope", "", "Ink", "ink.", "status", "shadow"}) {
    EXPECT_EQ(HexAlpha(Colour(Role::Named(name))), "#ff00ffff") << name;
    EXPECT_FALSE(Known(Role::Named(name))) << name;
  }
  EXPECT_TRUE(Known("edge.control"));
  EXPECT_EQ(Role::Named("ink.muted"), Role("ink.muted"));
}

// No text becomes a role by accident: a role written in code is checked as
// the program builds, and outside text only by asking for it by name. The
// toolkit's "shadow" is a colour name, not a role.
static_assert(!std::is_constructible_v<Role, std::string>);
static_assert(!std::is_constructible_v<Role, std::string_view>);
static_assert(!std::is_convertible_v<std::string, Role>);
static_assert(Role::Named("shadow").Empty());
static_assert(Role::Named("edge.card").String() == "edge.card");

TEST(Palette, TintsOverEveryGround) {
  struct Row {
    Tone tone;
    Role over;
    const char* face;
    const char* edge;
  };
  const Row rows[] = {
      {TonePass, "page", "#1f3226", "#31673a"},     {TonePass, "surface", "#263a2f", "#366c40"},
      {TonePass, "raised", "#2e4339", "#3b7247"},   {TonePass, "hovered", "#344941", "#3f764c"},
      {TonePass, "sunken", "#1b2e22", "#2e6437"},   {ToneWarn, "page", "#332e21", "#6c592c"},
      {ToneWarn, "surface", "#3a352a", "#715e31"},  {ToneWarn, "raised", "#413e34", "#766438"},
      {ToneWarn, "hovered", "#47453c", "#7a693e"},  {ToneWarn, "sunken", "#2e291d", "#695629"},
      {ToneFail, "page", "#37282c", "#78494b"},     {ToneFail, "surface", "#3e3034", "#7d4e51"},
      {ToneFail, "raised", "#45393f", "#825458"},   {ToneFail, "hovered", "#4b4046", "#86595d"},
      {ToneFail, "sunken", "#322428", "#754649"},   {ToneUnknown, "page", "#242e3c", "#415b7b"},
      {ToneUnknown, "surface", "#2b3644", "#456081"}, {ToneUnknown, "raised", "#333f4f", "#4b6688"},
      {ToneUnknown, "hovered", "#394556", "#4f6a8d"}, {ToneUnknown, "sunken", "#202a37", "#3e5878"},
      // Neutral ignores the ground; a tone out of range speaks with ink.muted.
      {ToneNeutral, "page", "#272b32", "#2c3138"},  {ToneNeutral, "hovered", "#272b32", "#2c3138"},
      {7, "page", "#292c30", "#505459"},            {-1, "page", "#292c30", "#505459"},
  };
  // For TonePass over "page" the red channel goes from 22 towards 86: the face is 22 + 0.14 * 64 =
  // 30.96, rounded to 31 (1f), and the edge is 22 + 0.42 * 64 = 48.88, rounded to 49 (31).
  for (const Row& r : rows) {
    EXPECT_EQ(Hex(Tint(r.tone, r.over)), r.face) << r.tone << " over " << r.over.String();
    EXPECT_EQ(Hex(TintEdge(r.tone, r.over)), r.edge) << r.tone << " over " << r.over.String();
  }
}

TEST(Arithmetic, BlendRoundsHalvesAwayAndIsOpaque) {
  // Halfway gives 0.5, 1.5 and 127.5, which round to 1, 2 and 128. The input alphas of 10 and 0
  // play no part.
  const QColor mixed = Blend(QColor(0, 0, 0, 10), QColor(1, 3, 255, 0), 0.5);
  EXPECT_EQ(HexAlpha(mixed), "#010280ff");
}

TEST(Arithmetic, Contrast) {
  EXPECT_EQ(fmt::format("{:.2f}", Contrast(Colour("ink"), Colour("page"))), "14.47");
  // The order of the two colours must not matter.
  EXPECT_EQ(fmt::format("{:.2f}", Contrast(Colour("page"), Colour("ink"))), "14.47");
  EXPECT_EQ(Contrast(Colour("focus"), Colour("focus")), 1.0);
  EXPECT_DOUBLE_EQ(Contrast(QColor(0, 0, 0), QColor(255, 255, 255)), 21.0);
  // 10/255 lies between the old and the current sRGB thresholds.
  EXPECT_DOUBLE_EQ(Luminance(QColor(10, 10, 10)), 10 / 255.0 / 12.92);
  EXPECT_DOUBLE_EQ(Luminance(QColor(10, 10, 10, 0)), Luminance(QColor(10, 10, 10)));
}

TEST(Arithmetic, TranslucentTakesPremultipliedChannels) {
  EXPECT_EQ(HexAlpha(Translucent(Colour("ink"), 16)), "#e6e8ea10");
  // At alpha 128 the red 200 is premultiplied to about 100 (64) and the green 100 to about 50
  // (32); the given alpha then replaces the colour's own.
  EXPECT_EQ(HexAlpha(Translucent(QColor(200, 100, 0, 128), 255)), "#643200ff");
}

}  // namespace
}  // namespace vantrel::gui::look
