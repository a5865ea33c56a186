// systemd's splitting of a list setting such as DefaultEnvironment=: words
// between white space, quotes anywhere in a word removed, C escapes undone
// inside and outside quotes. A fault (an unknown escape, a NUL, an unclosed
// quote, a trailing backslash) ends the list, keeping the words before it.
#include <optional>

#include "internal/adapter/proxyconf/places.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::proxyconf {
namespace {

constexpr std::string_view separators = " \t\n\r";

bool scalar(std::uint32_t r) { return r != 0 && r <= 0x10FFFF && (r < 0xD800 || r > 0xDFFF); }

// One escape after its backslash: appends what it stands for and gives the
// number of characters it used, or nothing for an escape systemd refuses.
std::optional<std::size_t> unescapeOne(std::string_view rest, std::string& out) {
  if (rest.empty()) return std::nullopt;
  switch (rest[0]) {
    case 'a': out += '\a'; return 1;
    case 'b': out += '\b'; return 1;
    case 'f': out += '\f'; return 1;
    case 'n': out += '\n'; return 1;
    case 'r': out += '\r'; return 1;
    case 't': out += '\t'; return 1;
    case 'v': out += '\v'; return 1;
    case '\\': case '"': case '\'': out += rest[0]; return 1;
    case 's': out += ' '; return 1;
    case 'x': {
      const std::optional<std::uint32_t> v = hexNumber(rest.substr(1), 2);
      if (!v || *v == 0) return std::nullopt;
      out += static_cast<char>(*v);
      return 3;
    }
    case 'u': case 'U': {
      const std::size_t width = rest[0] == 'u' ? 4 : 8;
      const std::optional<std::uint32_t> v = hexNumber(rest.substr(1), width);
      if (!v || !scalar(*v)) return std::nullopt;
      base::AppendRune(out, static_cast<char32_t>(*v));
      return width + 1;
    }
    default: break;
  }
  if (rest.size() < 3) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (rest[i] < '0' || rest[i] > '7') return std::nullopt;
    value = value * 8 + static_cast<unsigned>(rest[i] - '0');
  }
  if (value == 0 || value > 255) return std::nullopt;
  out += static_cast<char>(value);
  return 3;
}

}  // namespace

std::vector<std::string> systemdWords(std::string_view value) {
  std::vector<std::string> words;
  std::size_t i = 0;
  for (;;) {
    i = value.find_first_not_of(separators, i);
    if (i == std::string_view::npos) return words;
    std::string word;
    char quote = 0;
    for (;;) {
      if (i >= value.size()) {
        if (quote != 0) return words;  // unclosed quote
        break;
      }
      const char c = value[i];
      if (c == '\\') {
        const std::optional<std::size_t> used = unescapeOne(value.substr(i + 1), word);
        if (!used) return words;
        i += 1 + *used;
        continue;
      }
      ++i;
      if (quote != 0) {
        if (c == quote) {
          quote = 0;
        } else {
          word += c;
        }
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (separators.find(c) != std::string_view::npos) {
        break;
      } else {
        word += c;
      }
    }
    words.push_back(std::move(word));
  }
}

}  // namespace vantrel::adapter::proxyconf
