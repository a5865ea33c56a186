/*
 * Joins lists and shortens or capitalises text. Capped falls back to List when nothing has to be
 * left out, and LibraryWords is Cut with a fixed limit.
 */
#include <fmt/format.h>

#include "internal/base/utf8.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::prose {

std::string List(const std::vector<std::string>& items) {
  if (items.empty()) return "";
  if (items.size() == 1) return items.front();
  // All but the last item are joined by commas; with two items the head holds one and no comma
  // appears.
  std::vector<std::string> head(items.begin(), items.end() - 1);
  return fmt::format("{} and {}", fmt::join(head, ", "), items.back());
}

std::string Capped(const std::vector<std::string>& items, std::size_t named) {
  if (items.size() <= named) return List(items);
  std::vector<std::string> head(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(named));
  return fmt::format("{} and {} more", fmt::join(head, ", "), items.size() - named);
}

std::string Cut(std::string_view text, std::size_t limit) {
  if (base::RuneCount(text) <= limit) return std::string(text);
  std::size_t at = 0;
  // Moves forward by whole code points so that the cut never lands inside one. Writing kept + 1 <
  // limit avoids subtracting from an unsigned limit of 0; a limit of 4 keeps three.
  for (std::size_t kept = 0; kept + 1 < limit; ++kept)
    at += base::DecodeRune(text.substr(at)).width;
  return std::string(text.substr(0, at)) + "...";
}

std::string LibraryWords(const base::Error& err) { return Cut(err.Message(), 160); }

std::string Upper(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

}  // namespace vantrel::tool::prose
