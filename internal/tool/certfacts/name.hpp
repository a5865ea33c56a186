// The text of a distinguished name, in the one form every part of this
// program shows and compares: RFC 2253 with the most specific RDN first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "internal/base/error.hpp"
#include "internal/tool/certfacts/der.hpp"

namespace vantrel::tool::certfacts {

// The DER of a Name (a SEQUENCE of RDNs) as text: the RDNs last first,
// joined by ",", the values of one RDN joined by "+"; CN, SERIALNUMBER, C, L,
// ST, STREET, O, OU and POSTALCODE by those names with their string value
// escaped as RFC 2253 asks, every other attribute (and a value that is not a
// readable string) as dotted OID "=#" and the hexadecimal DER of its value.
// An empty name is the empty text.
base::Result<std::string> Name(std::span<const std::uint8_t> der);

// The value of the last common name (CN) of a Name, the one a host-name
// check falls back to; empty when there is none or it is not a readable
// string.
std::string CommonName(std::span<const std::uint8_t> der);

// How many common names a Name holds, readable or not.
std::size_t CommonNameCount(std::span<const std::uint8_t> der);

// An attribute value of one of the directory string types as UTF-8 text
// (T61String read as Latin-1); none for any other type or bad content.
std::optional<std::string> StringValue(const der::Element& value);

}  // namespace vantrel::tool::certfacts
