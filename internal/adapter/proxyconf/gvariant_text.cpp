// The few GVariant text forms gsettings prints for the proxy keys: strings
// in either quote with GLib's escapes, arrays of them, integers and
// booleans.
#include <charconv>

#include "internal/adapter/proxyconf/places.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::proxyconf {
namespace {

constexpr std::string_view spaces = " \t\r\n";

std::string_view trim(std::string_view text) {
  const std::size_t start = text.find_first_not_of(spaces);
  // Text of nothing but white space ends here; npos as a start would make substr throw.
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(spaces) - start + 1);
}

void skipSpaces(std::string_view text, std::size_t& at) {
  while (at < text.size() && spaces.find(text[at]) != std::string_view::npos) ++at;
}

// A quoted string starting at `at`; `at` ends past its closing quote.
std::optional<std::string> quoted(std::string_view text, std::size_t& at) {
  if (at >= text.size() || (text[at] != '\'' && text[at] != '"')) return std::nullopt;
  const char quote = text[at++];
  std::string out;
  while (at < text.size()) {
    const char c = text[at++];
    if (c == quote) return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at >= text.size()) return std::nullopt;
    const char e = text[at++];
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case 'u': case 'U': {
        const std::size_t width = e == 'u' ? 4 : 8;
        const std::optional<std::uint32_t> r = hexNumber(text.substr(at), width);
        if (!r) return std::nullopt;
        base::AppendRune(out, *r);
        at += width;
        break;
      }
      default: out += e;  // the quote and the backslash themselves
    }
  }
  // The text ran out before the closing quote, as in 'open.
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> hexNumber(std::string_view text, std::size_t width) {
  // Checked first, because from_chars below is told to look at `width` characters whether or not
  // they exist.
  if (text.size() < width) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + width, value, 16);
  // from_chars stops at the first character that is no digit and still reports success, so 12g4 is
  // caught only by the end falling short. Eight digits just fill 32 bits, so neither width used
  // here can overflow.
  if (ec != std::errc() || end != text.data() + width) return std::nullopt;
  return value;
}

std::optional<std::string> gvariantString(std::string_view text) {
  text = trim(text);
  std::size_t at = 0;
  std::optional<std::string> s = quoted(text, at);
  // The closing quote must be the last character; otherwise 'a' 'b' would pass as a.
  if (!s || at != text.size()) return std::nullopt;
  return s;
}

std::optional<std::vector<std::string>> gvariantStrings(std::string_view text) {
  text = trim(text);
  // GVariant writes the type before an empty array, since no element shows it: @as [] gives an
  // empty list.
  if (text.starts_with("@as ")) text = trim(text.substr(4));
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  const std::string_view inside = text.substr(1, text.size() - 2);
  std::vector<std::string> items;
  std::size_t at = 0;
  skipSpaces(inside, at);
  while (at < inside.size()) {
    std::optional<std::string> item = quoted(inside, at);
    if (!item) return std::nullopt;
    items.push_back(std::move(*item));
    skipSpaces(inside, at);
    if (at == inside.size()) break;
    if (inside[at++] != ',') return std::nullopt;
    skipSpaces(inside, at);
    // A comma promises another item, so ['a',] is refused.
    if (at == inside.size()) return std::nullopt;
  }
  return items;
}

std::optional<std::int64_t> gvariantInt(std::string_view text) {
  text = trim(text);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the text: 80a stops at the a and is refused, as is '8080' in quotes. A
  // value beyond 64 bits fails through ec. A leading minus is accepted.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> gvariantBool(std::string_view text) {
  text = trim(text);
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

}  // namespace vantrel::adapter::proxyconf
