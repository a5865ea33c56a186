// A small reader of DER, enough to find the parts of a signed X.509 object
// (to-be-signed bytes, algorithm identifiers, names, key info) byte for byte,
// as they were signed, without re-encoding anything.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel::tool::certfacts::der {

using Bytes = std::span<const std::uint8_t>;

// Identifier octets of the universal and context tags this package reads.
inline constexpr std::uint8_t kBoolean = 0x01;
inline constexpr std::uint8_t kInteger = 0x02;
inline constexpr std::uint8_t kBitString = 0x03;
inline constexpr std::uint8_t kOctetString = 0x04;
inline constexpr std::uint8_t kNull = 0x05;
inline constexpr std::uint8_t kOID = 0x06;
inline constexpr std::uint8_t kSequence = 0x30;
inline constexpr std::uint8_t kSet = 0x31;
// [n] EXPLICIT, constructed.
constexpr std::uint8_t Context(int n) { return static_cast<std::uint8_t>(0xA0 + n); }

struct Element {
  std::uint8_t tag = 0;
  Bytes whole;    // identifier, length and content
  Bytes content;
};

// The element at the start of `in`. Refused: high tag numbers, indefinite or
// non-minimal lengths, and lengths that run past the input.
std::optional<Element> Read(Bytes in);

// Reads the elements of a constructed element's content one after another.
class Reader {
 public:
  explicit Reader(Bytes content) : rest_(content) {}
  bool Done() const { return rest_.empty(); }
  // The next element; nothing at the end or when the bytes are not DER.
  std::optional<Element> Next();
  // The next element when its tag is `tag`, else nothing and no progress.
  std::optional<Element> NextIf(std::uint8_t tag);

 private:
  Bytes rest_;
};

// The dotted text of an OBJECT IDENTIFIER's content ("2.5.29.17"); nothing
// when it is empty, not minimally encoded or has an arc beyond 64 bits.
std::optional<std::string> OIDText(Bytes content);

// A BOOLEAN's content: 0x00 or 0xFF, nothing else.
std::optional<bool> Boolean(Bytes content);

// A BIT STRING's bits, most significant bit of the first byte first.
struct BitString {
  Bytes bytes;       // the bits, with the unused bits of the last byte zero
  std::size_t bits;  // how many of them count
  bool At(std::size_t i) const { return i < bits && (bytes[i / 8] >> (7 - i % 8)) & 1; }
};

// A BIT STRING's content read: the leading count of unused bits (at most 7,
// and 0 when no byte follows) and those bits zero, as DER asks.
std::optional<BitString> ReadBitString(Bytes content);

// A minimally encoded INTEGER that fits 64 bits, negative ones included.
std::optional<std::int64_t> Integer(Bytes content);

// Bytes as lower-case hexadecimal digits, two per byte.
std::string Hex(Bytes bytes);

// Bytes kept past the input they were read from.
std::vector<std::uint8_t> Copy(Bytes bytes);

// A small non-negative INTEGER's value; nothing for other contents.
std::optional<std::int64_t> SmallInteger(Bytes content);

// The magnitude of an INTEGER's content (two's complement, big-endian),
// without leading zero bytes: empty for zero.
std::vector<std::uint8_t> Magnitude(Bytes content);

}  // namespace vantrel::tool::certfacts::der
