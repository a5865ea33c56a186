// Distinguished names compared the way OpenSSL compares them when it looks
// for an issuer, read from DER by hand so that a certificate OpenSSL cannot
// parse still shows whose it is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantrel::adapter::probe {

using DerBytes = std::span<const std::uint8_t>;

// The folded form of a DER Name: per RDN a 0x01 byte, then per pair the
// dotted type, 0x00, the value with blanks collapsed and ASCII letters
// lowered, 0x00. None when the name is not DER or a value is not text.
std::optional<std::string> FoldedName(DerBytes name);

// The issuer and subject Names of a certificate's DER, as encoded, read
// without judging the rest of it.
struct Names {
  DerBytes issuer, subject;
};
std::optional<Names> NamesOf(DerBytes certificate);

// The folded subject of a certificate, none when it cannot be read.
std::optional<std::string> SubjectOf(DerBytes certificate);

}  // namespace vantrel::adapter::probe
