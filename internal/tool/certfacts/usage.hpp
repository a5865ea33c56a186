// Key usages and extended key usages by name, and whether they let a key
// serve TLS.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::tool::certfacts {

// A key usage bit set: bit n of the extension (RFC 5280 section 4.2.1.3) is
// the value 1 << n, digitalSignature 1 to decipherOnly 256. A certificate
// without the extension has none set.
using KeyUsageBits = std::uint16_t;

struct KeyUsageName {
  KeyUsageBits bit;
  std::string_view name;
};
extern const std::array<KeyUsageName, 9> keyUsageNames;

// The names of the set bits, in the order of keyUsageNames.
std::vector<std::string> KeyUsages(KeyUsageBits bits);

enum class ExtKeyUsage {
  kAny,
  kServerAuth,
  kClientAuth,
  kCodeSigning,
  kEmailProtection,
  kIPSECEndSystem,
  kIPSECTunnel,
  kIPSECUser,
  kTimeStamping,
  kOCSPSigning,
  kMicrosoftServerGatedCrypto,
  kNetscapeServerGatedCrypto,
  kMicrosoftCommercialCodeSigning,
  kMicrosoftKernelCodeSigning,
};

struct ExtKeyUsageRow {
  ExtKeyUsage usage;
  std::string_view oid;
  std::string_view name;
};
extern const std::array<ExtKeyUsageRow, 14> extendedKeyUsages;

inline constexpr std::string_view oidSubjectAltName = "2.5.29.17";

// Extended key usages split into the purposes of the table and the dotted
// OIDs it does not know, each in the order given.
struct ExtKeyUsages {
  std::vector<ExtKeyUsage> known;
  std::vector<std::string> unknown;

  bool operator==(const ExtKeyUsages&) const = default;
};

ExtKeyUsages ExtKeyUsagesOf(const std::vector<std::string>& oids);

// The names of the known purposes, then the unknown OIDs.
std::vector<std::string> ExtendedKeyUsages(const ExtKeyUsages& usages);

// True when nothing restricts the key (both lists empty) or a known purpose
// is anyExtendedKeyUsage or serverAuth.
bool ServesTLS(const ExtKeyUsages& usages);

}  // namespace vantrel::tool::certfacts
