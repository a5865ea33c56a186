// Hand-made DER for tests that need shapes no tool writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::tool::certfacts::testing::build {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes TLV(std::uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  const std::size_t n = content.size();
  if (n < 0x80) {
    out.push_back(static_cast<std::uint8_t>(n));
  } else if (n < 0x100) {
    out.insert(out.end(), {0x81, static_cast<std::uint8_t>(n)});
  } else {
    out.insert(out.end(), {0x82, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  }
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

inline Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// An OBJECT IDENTIFIER element from its dotted text.
inline Bytes OID(std::string_view dotted) {
  std::vector<std::uint64_t> arcs;
  std::uint64_t arc = 0;
  for (char c : dotted) {
    if (c == '.') {
      arcs.push_back(arc);
      arc = 0;
    } else {
      arc = arc * 10 + static_cast<std::uint64_t>(c - '0');
    }
  }
  arcs.push_back(arc);
  arcs[1] += 40 * arcs[0];
  Bytes content;
  for (std::size_t i = 1; i < arcs.size(); ++i) {
    Bytes groups{static_cast<std::uint8_t>(arcs[i] & 0x7F)};
    for (std::uint64_t rest = arcs[i] >> 7; rest != 0; rest >>= 7) {
      groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (rest & 0x7F)));
    }
    content.insert(content.end(), groups.begin(), groups.end());
  }
  return TLV(0x06, content);
}

}  // namespace vantrel::tool::certfacts::testing::build

namespace vantrel::tool::certfacts::testing::build {

// The bytes with their last byte changed: for a certificate, its signature.
inline Bytes Flipped(Bytes bytes) {
  bytes.back() ^= 0x01;
  return bytes;
}

// The bytes with every occurrence of `from` replaced by `to` (same length),
// or only the last one.
inline Bytes Replaced(Bytes bytes, const Bytes& from, const Bytes& to, bool last_only = false) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i + from.size() <= bytes.size(); ++i) {
    if (std::equal(from.begin(), from.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) found.push_back(i);
  }
  if (last_only && !found.empty()) found.erase(found.begin(), found.end() - 1);
  for (std::size_t i : found) std::copy(to.begin(), to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
  return bytes;
}

inline const Bytes kSHA256WithRSA = OID("1.2.840.113549.1.1.11");
inline const Bytes kMD2WithRSA = OID("1.2.840.113549.1.1.2");

}  // namespace vantrel::tool::certfacts::testing::build
