/*
 * Builds DNS question messages and reads two header facts, the ID and the truncation flag, from a
 * message. Query refuses an unsupported type before it touches the name, then writes a header, the
 * encoded name, the type and the class, with numbers high byte first. EncodableName runs the same
 * EncodeName, so a name it accepts is not refused for its spelling by Query.
 */
#include "internal/core/dnsmsg/dnsmsg.hpp"

#include <array>

#include "internal/core/dnsmsg/labels.hpp"

namespace vantrel::core::dnsmsg {
namespace {

constexpr std::uint16_t kRecursionDesired = 0x0100;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

}  // namespace

const base::Error ErrNotOurs = base::Error::New("this answer belongs to a different question");

std::string Type::String() const {
  if (*this == A) return "A";
  if (*this == AAAA) return "AAAA";
  return "TYPE" + std::to_string(value);
}

bool Type::Valid() const { return *this == A || *this == AAAA; }

std::span<const Type> AllTypes() {
  static constexpr std::array<Type, 2> kAll{A, AAAA};
  return kAll;
}

base::Result<std::vector<std::uint8_t>> Query(std::uint16_t id, std::string_view name, Type type) {
  if (!type.Valid()) {
    return base::Fail(base::Errorf(
        "{} is not a record type this program knows how to read back, so it will not ask for it",
        type.String()));
  }
  auto qname = EncodeName(name);
  if (!qname) return base::Fail(qname.error());
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + qname->size() + 4);
  // ID, flags and four counts: one question and no other records, six fields of two bytes each.
  for (std::uint16_t field : {id, kRecursionDesired, std::uint16_t{1}, std::uint16_t{0},
                              std::uint16_t{0}, std::uint16_t{0}}) {
    Put16(out, field);
  }
  out.insert(out.end(), qname->begin(), qname->end());
  Put16(out, type.value);
  Put16(out, kClassIN);
  return out;
}

std::optional<std::uint16_t> ID(std::span<const std::uint8_t> message) {
  if (message.size() < kHeaderSize) return std::nullopt;
  return Read16(message, 0);
}

bool Truncated(std::span<const std::uint8_t> message) {
  // The size test must come first, since message[2] may lie past the end of a shorter span.
  return message.size() >= kHeaderSize && (message[2] & kTC) != 0;
}

base::Error EncodableName(std::string_view name) {
  auto encoded = EncodeName(name);
  return encoded ? base::Error{} : encoded.error();
}

}  // namespace vantrel::core::dnsmsg
