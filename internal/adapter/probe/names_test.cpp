#include "internal/adapter/probe/names.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace vantrel::adapter::probe {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes TLV(std::uint8_t tag, const Bytes& content) {
  // The length is DER's short form, a single byte, so content must stay within 127 bytes.
  Bytes out{tag, static_cast<std::uint8_t>(content.size())};
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

const Bytes kCN{0x55, 0x04, 0x03};  // 2.5.4.3
const Bytes kO{0x55, 0x04, 0x0A};   // 2.5.4.10

// A Name of one RDN per pair.
Bytes Name(std::initializer_list<std::pair<Bytes, Bytes>> pairs) {
  Bytes rdns;
  for (const auto& [oid, value] : pairs) {
    const Bytes rdn = TLV(0x31, TLV(0x30, Cat({TLV(0x06, oid), value})));
    rdns.insert(rdns.end(), rdn.begin(), rdn.end());
  }
  return TLV(0x30, rdns);
}

std::string Folded(const Bytes& name) { return FoldedName(name).value_or("<none>"); }

TEST(FoldedName, ComparesAsOpenSSLDoes) {
  const std::string plain = Folded(Name({{kCN, TLV(0x0C, Text("bench root"))}}));
  // The length is given because the literal holds zero bytes: 1 + 7 + 1 + 10 + 1 = 20. It is split
  // after \x01 so that the 2 is not read as another hex digit.
  EXPECT_EQ(plain, std::string("\x01" "2.5.4.3\0bench root\0", 20));
  EXPECT_EQ(Folded(Name({{kCN, TLV(0x13, Text("  Bench \t  ROOT "))}})), plain);
  EXPECT_EQ(Folded(Name({{kCN, TLV(0x1E, Bytes{0, 'B', 0, 'e', 0, 'n', 0, 'c', 0, 'h', 0, ' ', 0, 'r', 0, 'o', 0, 'o', 0, 't'})}})),
            plain);
  // Only ASCII letters fold; the type is part of the name.
  EXPECT_NE(Folded(Name({{kCN, TLV(0x0C, Text("\xc3\x84"))}})), Folded(Name({{kCN, TLV(0x0C, Text("\xc3\xa4"))}})));
  EXPECT_NE(Folded(Name({{kO, TLV(0x0C, Text("bench root"))}})), plain);
  // Not text, not DER, or bytes after the name.
  EXPECT_EQ(Folded(Name({{kCN, TLV(0x04, Text("x"))}})), "<none>");
  // The byte 0xff never occurs in UTF-8.
  EXPECT_EQ(Folded(Name({{kCN, TLV(0x0C, Text("\xff"))}})), "<none>");
  EXPECT_EQ(Folded(Cat({Name({{kCN, TLV(0x0C, Text("x"))}}), Bytes{0}})), "<none>");
  // The header promises five content bytes and none follow.
  EXPECT_EQ(Folded(Bytes{0x30, 0x05}), "<none>");
}

}  // namespace
}  // namespace vantrel::adapter::probe
