/*
 * Draws status marks as SVG text and wraps them in picture widgets. Mark asks markResource for a
 * tone's drawing; that reads the palette's colours, looks in a shared map under a name built from
 * tone and colours, and calls markSVG only when the name is new. The map has no lock, so these
 * calls must stay on one thread.
 */
#include "internal/gui/parts/mark.hpp"

#include <fmt/format.h>

#include <cmath>
#include <map>


namespace vantrel::gui::parts {
namespace {

constexpr double kPi = 3.141592653589793;

// The glyph's stroke attributes, in the cut colour.
std::string Stroke(std::string_view cut) {
  return fmt::format(
      R"(fill="none" stroke="{}" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round")",
      cut);
}

// The shape in `fill` comes first and the glyph in `cut` after it, since SVG paints later elements
// over earlier ones. Coordinates belong to the 20 by 20 view box.
std::string ShapeAndGlyph(look::Tone tone, std::string_view fill, std::string_view cut) {
  switch (tone) {
    case look::TonePass:
      return fmt::format(R"(<circle cx="10" cy="10" r="9.2" fill="{}"/>)", fill) +
             fmt::format(R"(<path d="M5.8 10.4 L8.7 13.2 L14.3 7.2" {}/>)", Stroke(cut));
    case look::ToneWarn:
      // The stroke has the fill's colour, so it rounds the corners and widens the triangle by 0.8
      // a side: the base from 1.4 to 18.6 reaches 0.6 to 19.4.
      return fmt::format(
                 R"(<path d="M10 2.4 L18.6 17.2 L1.4 17.2 Z" fill="{0}" stroke="{0}" stroke-width="1.6" stroke-linejoin="round"/>)",
                 fill) +
             fmt::format(R"(<path d="M10 7.6 L10 11.6" {}/><circle cx="10" cy="14.4" r="1.25" fill="{}"/>)",
                         Stroke(cut), cut);
    case look::ToneFail:
      return fmt::format(
                 R"(<path d="{}" fill="{}" stroke="{}" stroke-width="1.2" stroke-linejoin="round"/>)",
                 octagon(10, 10, 9.4), fill, fill) +
             fmt::format(R"(<path d="M7 7 L13 13 M13 7 L7 13" {}/>)", Stroke(cut));
    case look::ToneUnknown:
      return fmt::format(
                 R"(<rect x="1.4" y="1.4" width="17.2" height="17.2" rx="4.4" fill="{}"/>)", fill) +
             fmt::format(
                 R"(<path d="M7.5 7.7 C7.5 6.2 8.6 5.2 10 5.2 C11.5 5.2 12.5 6.2 12.5 7.6 C12.5 9.4 10 9.6 10 11.6" {}/><circle cx="10" cy="14.6" r="1.25" fill="{}"/>)",
                 Stroke(cut), cut);
    // Neutral and any number without a case of its own get a plain dot, and `cut` goes unused.
    default:
      return fmt::format(R"(<circle cx="10" cy="10" r="4" fill="{}"/>)", fill);
  }
}

// Owns the characters that the Resource values handed out point at.
struct Stored {
  std::string Name;
  std::string Bytes;
};

// Never emptied: a resource handed out stays valid for the program's life.
std::map<std::string, Stored, std::less<>>& markCache() {
  // A std::map leaves its elements in place when others are added, which keeps earlier resources
  // valid.
  static std::map<std::string, Stored, std::less<>> cache;
  return cache;
}

}  // namespace

look::Tone ToneOf(std::string_view status) {
  if (status == "FAIL") return look::ToneFail;
  if (status == "PASS") return look::TonePass;
  if (status == "WARN") return look::ToneWarn;
  if (status == "UNKNOWN") return look::ToneUnknown;
  return look::ToneNeutral;
}

std::string octagon(double cx, double cy, double r) {
  std::string path;
  for (int i = 0; i < 8; ++i) {
    // The half step of 22.5 degrees gives flat sides at top, bottom, left and right. For (10, 10,
    // 9.4) the first corner is 18.68 13.60.
    const double angle = (45.0 * i + 22.5) * kPi / 180;
    fmt::format_to(std::back_inserter(path), "{}{:.2f} {:.2f} ", i == 0 ? "M" : "L",
                   cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  return path + "Z";
}

std::string markSVG(look::Tone tone, std::string_view fill, std::string_view cut) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)" +
         ShapeAndGlyph(tone, fill, cut) + "</svg>";
}

look::Resource markResource(look::Tone tone) {
  // Colours are read on each call, so a changed palette gives a new name and a new entry beside
  // the old one.
  const std::string fill = look::Hex(look::Colour(look::ToneRole(tone)));
  const std::string cut = look::Hex(look::Colour("ink.onstatus"));
  std::string name = fmt::format("mark-{}-{}-{}.svg", tone, fill, cut);
  auto found = markCache().find(name);
  if (found == markCache().end()) {
    // `name` is copied here before the next line moves it into the key.
    Stored made{name, markSVG(tone, fill, cut)};
    found = markCache().emplace(std::move(name), std::move(made)).first;
  }
  return {found->second.Name, found->second.Bytes};
}

Picture* Mark(look::Tone tone, int size) {
  auto* mark = new Picture(markResource(tone));
  mark->SetMinimum({size, size});
  return mark;
}

}  // namespace vantrel::gui::parts
