// DNS messages for the two record types this program asks about, A and AAAA:
// the query it sends and a strict reader of the reply. A reply is taken only
// when it answers exactly the question asked; anything else is refused with a
// sentence saying why. No network access.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::core::dnsmsg {

// A DNS record type.
struct Type {
  std::uint16_t value = 0;

  // "A", "AAAA", or "TYPE" and the number.
  std::string String() const;
  // True for the types this program asks about.
  bool Valid() const;
  bool operator==(const Type&) const = default;
};

inline constexpr Type A{1};
inline constexpr Type AAAA{28};

// The types asked about, in asking order.
std::span<const Type> AllTypes();

// What a reply says.
struct Message {
  std::string ResponseCode{};  // "NOERROR", "NXDOMAIN", ..., "NODATA", "RCODE9"
  bool Truncated = false;
  std::vector<std::string> Addresses{};  // in record order
};

// Wrapped by every refusal of a reply that answers another question, so a
// stray reply can be told from a damaged one.
extern const base::Error ErrNotOurs;

// The query for `name` and `type`, with only recursion desired set and no
// EDNS record.
base::Result<std::vector<std::uint8_t>> Query(std::uint16_t id, std::string_view name, Type type);

// Reads the reply to the query (id, name, type). Never reads outside `reply`.
base::Result<Message> Parse(std::span<const std::uint8_t> reply, std::uint16_t id,
                            std::string_view name, Type type);

// The identifier of a message of at least a header's length.
std::optional<std::uint16_t> ID(std::span<const std::uint8_t> message);

// The truncation flag of a message of at least a header's length: the rest of
// the answer did not fit in the datagram.
bool Truncated(std::span<const std::uint8_t> message);

// No error when `name` can be written as DNS labels; otherwise why not.
base::Error EncodableName(std::string_view name);

}  // namespace vantrel::core::dnsmsg
