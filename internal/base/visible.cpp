/*
 * Makes text printable by decoding it one rune at a time and replacing the parts that must not
 * pass through. HasUnsafe is a scan without output, which lets Visible hand back text with nothing
 * to escape as a plain copy. Rewrite does the escaping for Visible and Decodable alike, and its
 * flag decides whether well-formed but flagged runes are escaped as well. VisibleLines cuts at
 * line feeds first, so Visible never sees them.
 */
#include "internal/base/visible.hpp"

#include <cstdint>

#include <fmt/format.h>

#include "internal/base/utf8.hpp"

namespace vantrel::base {
namespace {

bool UnsafeRune(char32_t r) {
  return r < 0x20 || (r >= 0x7F && r <= 0x9F) || (r >= 0x202A && r <= 0x202E) ||
         (r >= 0x2066 && r <= 0x2069);
}

// A decoding step that did not start a well-formed sequence: Go's
// (RuneError, 1), which a real U+FFFD (three bytes) never gives.
bool NotText(const Decoded& d) { return d.rune == kRuneError && d.width == 1; }

void AppendByteEscape(std::string& out, unsigned char b) { out += fmt::format("\\x{:02x}", b); }

// Rewrites the text, escaping broken bytes always and flagged runes when asked.
std::string Rewrite(std::string_view text, bool escape_runes) {
  std::string out;
  out.reserve(text.size() + 16);
  while (!text.empty()) {
    Decoded d = DecodeRune(text);
    if (NotText(d)) {
      // A broken sequence costs one byte per turn, so decoding resumes at the very next byte: E2
      // 82 41 gives \xe2, then \x82, then a plain A.
      AppendByteEscape(out, static_cast<unsigned char>(text[0]));
    } else if (escape_runes && UnsafeRune(d.rune)) {
      out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(d.rune));
    } else {
      out.append(text.substr(0, d.width));
    }
    text.remove_prefix(d.width);
  }
  return out;
}

}  // namespace

bool HasUnsafe(std::string_view text) {
  while (!text.empty()) {
    Decoded d = DecodeRune(text);
    if (NotText(d) || UnsafeRune(d.rune)) return true;
    text.remove_prefix(d.width);
  }
  return false;
}

std::string Visible(std::string_view text) {
  if (!HasUnsafe(text)) return std::string(text);
  return Rewrite(text, true);
}

std::string Decodable(std::string_view text) {
  if (ValidUTF8(text)) return std::string(text);
  return Rewrite(text, false);
}

std::vector<std::string> VisibleAll(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.push_back(Visible(t));
  return out;
}

std::string VisibleLines(std::string_view text) {
  std::string out;
  for (;;) {
    std::size_t nl = text.find('\n');
    // Without a further line feed nl is npos and substr takes the whole rest, so the last line,
    // possibly empty, is written before returning.
    out += Visible(text.substr(0, nl));
    if (nl == std::string_view::npos) return out;
    out += '\n';
    text.remove_prefix(nl + 1);
  }
}

}  // namespace vantrel::base
