/*
 * Builds a double-quoted, escaped form of a byte string. Quote decodes one rune at a time and
 * passes it to AppendEscaped, but writes undecodable bytes itself, as their value would be lost in
 * the rune.
 */
#include "internal/base/quote.hpp"

#include <fmt/format.h>

#include "internal/base/utf8.hpp"

namespace vantrel::base {
namespace {

void AppendEscaped(std::string& out, char32_t r) {
  // Both characters are printable, so they must be caught before the IsPrint test.
  if (r == '"' || r == '\\') {
    out += '\\';
    out += static_cast<char>(r);
    return;
  }
  if (IsPrint(r)) {
    AppendRune(out, r);
    return;
  }
  switch (r) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
  }
  if (r < ' ' || r == 0x7F) {
    out += fmt::format("\\x{:02x}", static_cast<unsigned>(r));
  } else if (r < 0x10000) {
    out += fmt::format("\\u{:04x}", static_cast<unsigned>(r));
  } else {
    out += fmt::format("\\U{:08x}", static_cast<unsigned>(r));
  }
}

}  // namespace

std::string Quote(std::string_view s) {
  std::string out = "\"";
  out.reserve(s.size() + 2);
  while (!s.empty()) {
    const Decoded d = DecodeRune(s);
    // The width tells a bad byte from a genuine U+FFFD, which takes three bytes and is kept as
    // text.
    if (d.width == 1 && d.rune == kRuneError) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned char>(s[0]));
    } else {
      AppendEscaped(out, d.rune);
    }
    s.remove_prefix(d.width);
  }
  out += '"';
  return out;
}

}  // namespace vantrel::base
