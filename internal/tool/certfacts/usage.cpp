/*
 * Translates key usage bits and extended key usage OIDs into names through two constant tables,
 * and decides from the purposes whether a key may serve TLS. ExtKeyUsagesOf first sorts the OIDs
 * into known purposes and leftovers; both the naming and the TLS decision work on that split, not
 * on the raw OIDs.
 */
#include "internal/tool/certfacts/usage.hpp"

#include <algorithm>

namespace vantrel::tool::certfacts {

const std::array<KeyUsageName, 9> keyUsageNames{{
    {1, "digitalSignature"},
    {2, "contentCommitment"},
    {4, "keyEncipherment"},
    {8, "dataEncipherment"},
    {16, "keyAgreement"},
    {32, "keyCertSign"},
    {64, "cRLSign"},
    {128, "encipherOnly"},
    {256, "decipherOnly"},
}};

// Searched by OID in one direction and by enumerator in the other, so both have to be unique. A
// purpose without a row would be dropped from the names in silence.
const std::array<ExtKeyUsageRow, 14> extendedKeyUsages{{
    {ExtKeyUsage::kAny, "2.5.29.37.0", "anyExtendedKeyUsage"},
    {ExtKeyUsage::kServerAuth, "1.3.6.1.5.5.7.3.1", "serverAuth"},
    {ExtKeyUsage::kClientAuth, "1.3.6.1.5.5.7.3.2", "clientAuth"},
    {ExtKeyUsage::kCodeSigning, "1.3.6.1.5.5.7.3.3", "codeSigning"},
    {ExtKeyUsage::kEmailProtection, "1.3.6.1.5.5.7.3.4", "emailProtection"},
    {ExtKeyUsage::kIPSECEndSystem, "1.3.6.1.5.5.7.3.5", "ipsecEndSystem"},
    {ExtKeyUsage::kIPSECTunnel, "1.3.6.1.5.5.7.3.6", "ipsecTunnel"},
    {ExtKeyUsage::kIPSECUser, "1.3.6.1.5.5.7.3.7", "ipsecUser"},
    {ExtKeyUsage::kTimeStamping, "1.3.6.1.5.5.7.3.8", "timeStamping"},
    {ExtKeyUsage::kOCSPSigning, "1.3.6.1.5.5.7.3.9", "OCSPSigning"},
    // No word of their own: named by their OID.
    {ExtKeyUsage::kMicrosoftServerGatedCrypto, "1.3.6.1.4.1.311.10.3.3", "1.3.6.1.4.1.311.10.3.3"},
    {ExtKeyUsage::kNetscapeServerGatedCrypto, "2.16.840.1.113730.4.1", "2.16.840.1.113730.4.1"},
    {ExtKeyUsage::kMicrosoftCommercialCodeSigning, "1.3.6.1.4.1.311.2.1.22", "1.3.6.1.4.1.311.2.1.22"},
    {ExtKeyUsage::kMicrosoftKernelCodeSigning, "1.3.6.1.4.1.311.61.1.1", "1.3.6.1.4.1.311.61.1.1"},
}};

std::vector<std::string> KeyUsages(KeyUsageBits bits) {
  std::vector<std::string> names;
  for (const KeyUsageName& row : keyUsageNames) {
    if (bits & row.bit) names.emplace_back(row.name);
  }
  return names;
}

ExtKeyUsages ExtKeyUsagesOf(const std::vector<std::string>& oids) {
  ExtKeyUsages usages;
  for (const std::string& oid : oids) {
    // The whole text is compared, so an OID that merely starts like a row goes to unknown.
    // Repeated OIDs are kept.
    auto row = std::ranges::find(extendedKeyUsages, oid, &ExtKeyUsageRow::oid);
    if (row != extendedKeyUsages.end()) {
      usages.known.push_back(row->usage);
    } else {
      usages.unknown.push_back(oid);
    }
  }
  return usages;
}

std::vector<std::string> ExtendedKeyUsages(const ExtKeyUsages& usages) {
  std::vector<std::string> names;
  for (ExtKeyUsage usage : usages.known) {
    auto row = std::ranges::find(extendedKeyUsages, usage, &ExtKeyUsageRow::usage);
    if (row != extendedKeyUsages.end()) names.emplace_back(row->name);
  }
  names.insert(names.end(), usages.unknown.begin(), usages.unknown.end());
  return names;
}

bool ServesTLS(const ExtKeyUsages& usages) {
  if (usages.known.empty() && usages.unknown.empty()) return true;
  return std::ranges::any_of(usages.known, [](ExtKeyUsage usage) {
    return usage == ExtKeyUsage::kAny || usage == ExtKeyUsage::kServerAuth;
  });
}

}  // namespace vantrel::tool::certfacts
