// The names a subject alternative name extension carries, read the same way
// for certificates and certificate requests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/ip.hpp"

namespace vantrel::tool::certfacts {

// Each kind in the order written; other kinds of name are passed over.
struct AltNames {
  std::vector<std::string> DNSNames{}, EmailAddresses{}, URIs{};
  std::vector<base::IP> IPAddresses{};  // an IPv4-mapped address as IPv4
};

// The extension's value (GeneralNames). Refused, with a clause: a value that
// is not a SEQUENCE of context-tagged names, a DNS name, e-mail address or
// URI that is not ASCII, and an IP address that is not 4 or 16 bytes.
base::Result<AltNames> AltNamesOf(std::span<const std::uint8_t> value);

}  // namespace vantrel::tool::certfacts
