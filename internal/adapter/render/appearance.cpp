/*
 * Maps a status word to its look in two lookups: the word selects a row of marks with a colour
 * word, and the colour word selects an escape sequence. Both tables are built on first use and
 * only read afterwards, so references to their rows stay valid.
 */
#include "internal/adapter/render/appearance.hpp"

#include <map>

namespace vantrel::adapter::render {
namespace {

const std::map<std::string, Appearance, std::less<>>& Dictionary() {
  static const std::map<std::string, Appearance, std::less<>> table{
      {"FAIL", {"\u2718", "x", "red"}},
      {"WARN", {"!", "!", "yellow"}},
      {"UNKNOWN", {"?", "?", "blue"}},
      {"PASS", {"\u2714", "+", "green"}},
  };
  return table;
}

const std::map<std::string, std::string, std::less<>>& Ansi() {
  static const std::map<std::string, std::string, std::less<>> table{
      {"red", "\x1b[31m"},
      {"yellow", "\x1b[33m"},
      {"blue", "\x1b[34m"},
      {"green", "\x1b[32m"},
  };
  return table;
}

constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

const Appearance& Of(std::string_view status) {
  static const Appearance unknown{"??", "??", ""};
  // The match is exact and case-sensitive: "Pass" misses the "PASS" row and gets the shared
  // fallback.
  auto it = Dictionary().find(status);
  return it == Dictionary().end() ? unknown : it->second;
}

std::string Marker(const Appearance& a, GlyphMode mode) { return mode == GlyphUnicode ? a.glyph : a.ascii; }

std::string MarkerOf(std::string_view status) { return Marker(Of(status), GlyphUnicode); }

std::string Paint(std::string_view status, ColorMode mode, std::string_view text) {
  if (mode != ColorOn) return std::string(text);
  auto it = Ansi().find(Of(status).color);
  // The fallback row's empty colour is no key of this table, so text of an unknown status comes
  // back unpainted.
  if (it == Ansi().end()) return std::string(text);
  std::string out = it->second;
  out += text;
  out += kReset;
  return out;
}

}  // namespace vantrel::adapter::render
