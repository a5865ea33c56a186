#include <algorithm>
#include <array>

#include "internal/base/utf8.hpp"
#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

std::u32string runes(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const base::Decoded d = base::DecodeRune(text);
    out.push_back(d.rune);
    text.remove_prefix(d.width);
  }
  return out;
}

bool ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The glob over any sequence of characters; ASCII text is matched byte by
// byte, anything else rune by rune.
template <class Text>
bool starMatch(const Text& text, const Text& pattern) {
  std::size_t t = 0, p = 0, star = Text::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++t;
      ++p;
    } else if (star != Text::npos) {
      t = ++mark;
      p = star + 1;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// One part of inet_aton's form: 0x hexadecimal, a leading 0 octal, else
// decimal.
std::optional<std::uint64_t> inetPart(std::string_view part) {
  int base = 10;
  if (part.size() > 2 && (part.starts_with("0x") || part.starts_with("0X"))) {
    base = 16;
    part.remove_prefix(2);
  } else if (part.size() > 1 && part.front() == '0') {
    base = 8;
    part.remove_prefix(1);
  }
  if (part.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : part) {
    int d = 0;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    if (d >= base) return std::nullopt;
    if (value > (UINT64_MAX - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
  }
  return value;
}

}  // namespace

std::vector<std::string_view> splitList(std::string_view list, std::string_view separators) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(separators, start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view field = base::TrimSpace(list.substr(start, end - start));
    if (!field.empty()) fields.push_back(field);
    start = end + 1;
  }
  return fields;
}

std::vector<std::string_view> splitEvery(std::string_view list, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(list.substr(start));
      return parts;
    }
    parts.push_back(list.substr(start, end - start));
    start = end + 1;
  }
}

std::string_view unwrap(std::string_view text) {
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

std::string_view trimTrailingDot(std::string_view text) {
  if (text.size() > 1 && text.back() == '.') text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  if (ascii(text)) return base::AsciiLower(text);
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const base::Decoded d = base::DecodeRune(text);
    base::AppendRune(out, base::ToLower(d.rune));
    text.remove_prefix(d.width);
  }
  return out;
}

bool isLocalMacro(std::string_view entry) {
  // No letter outside ASCII folds to one of these, so an ASCII comparison
  // is the whole of Unicode folding here.
  return entry.size() == 7 && base::AsciiLower(entry) == "<local>";
}

bool matchStar(std::string_view text, std::string_view pattern) {
  if (ascii(text) && ascii(pattern)) return starMatch(text, pattern);
  return starMatch(runes(text), runes(pattern));
}

bool matchesEntry(std::string_view host, std::string_view entry) {
  return matchStar(host, lower(trimTrailingDot(unwrap(entry))));
}

std::optional<base::IP> looseIPv4(std::string_view text) {
  const std::vector<std::string_view> parts = splitEvery(text, '.');
  if (parts.size() > 4) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].find_first_of("+-_") != std::string_view::npos) return std::nullopt;
    const std::optional<std::uint64_t> part = inetPart(parts[i]);
    const unsigned width = i + 1 < parts.size() ? 8 : static_cast<unsigned>(5 - parts.size()) * 8;
    if (!part || *part >= (std::uint64_t{1} << width)) return std::nullopt;
    value |= static_cast<std::uint32_t>(*part << (i + 1 < parts.size() ? 24 - 8 * i : 0));
  }
  const std::array<std::uint8_t, 4> raw{static_cast<std::uint8_t>(value >> 24),
                                        static_cast<std::uint8_t>(value >> 16),
                                        static_cast<std::uint8_t>(value >> 8),
                                        static_cast<std::uint8_t>(value)};
  return base::IPFromBytes(raw);
}

std::optional<base::IP> asAddr(std::string_view host) {
  std::optional<base::IP> ip = base::ParseAddr(host);
  if (ip) ip = ip->Unmap();
  return ip;
}

std::optional<base::IP> addrWithoutZone(std::string_view text) {
  std::optional<base::IP> ip = base::ParseAddr(text);
  if (ip && !ip->zone.empty()) return std::nullopt;
  return ip;
}

bool prefixContains(const base::IP& network, int bits, const base::IP& address) {
  if (network.is4 != address.is4) return false;
  const std::size_t offset = network.is4 ? 12 : 0;
  for (std::size_t i = offset; i < 16 && bits > 0; ++i, bits -= 8) {
    const unsigned mask = bits >= 8 ? 0xFFu : (0xFFu << (8 - bits)) & 0xFFu;
    if ((network.bytes[i] & mask) != (address.bytes[i] & mask)) return false;
  }
  return true;
}

std::optional<std::uint64_t> digits(std::string_view text, std::uint64_t limit) {
  if (!allDigits(text)) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  return value;
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

wininetEntry splitWinINETEntry(std::string_view entry) {
  wininetEntry out;
  if (const std::size_t cut = entry.find("://"); cut != std::string_view::npos) {
    out.scheme = lower(entry.substr(0, cut));
    entry.remove_prefix(cut + 3);
  }
  out.pattern = entry;
  const std::size_t colon = entry.rfind(':');
  if (colon == std::string_view::npos) return out;
  const std::string_view before = entry.substr(0, colon);
  const std::string_view after = entry.substr(colon + 1);
  if (allDigits(after) && (before.ends_with(']') || before.find(':') == std::string_view::npos)) {
    out.pattern = before;
    out.port = after;
  }
  return out;
}

Decision matched(std::string_view entry) { return Decision{true, std::string(entry), Basis::Entry}; }
Decision unmatched() { return Decision{false, "", Basis::NoEntry}; }
Decision wholeValue() { return Decision{true, "*", Basis::WholeValue}; }

}  // namespace vantrel::core::proxy
