// Who signed the server's leaf, how widely this machine's stores hold an
// anchor for that signer, and whether the signer's name is that of a TLS
// inspection product.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/core/report/finding.hpp"
#include "internal/core/trust/descriptor.hpp"
#include "internal/core/trust/rows.hpp"

namespace vantrel::core::trust {

struct InspectionProduct {
  std::string Product;    // display name
  std::string Attribute;  // the name attribute that must carry it
  std::string Match;      // the word or words sought
  trust::Source Source;
  std::string Evidence;  // never shown
};

// One pair of a distinguished name.
struct Attribute {
  std::string kind;
  std::string value;
};

// The pairs of a distinguished name's text, in order; a backslash makes the
// next character part of the value, and a part without a kind or a value
// is dropped.
std::vector<Attribute> SplitDistinguishedName(std::string_view name);

// The first product whose words stand as whole words in its attribute.
std::optional<InspectionProduct> MatchInspection(std::string_view issuer);

// The store behind a row, so that rows reading one store count once: the
// file it resolves to, else its path, else its runtime and instance.
std::string KeyOf(const report::TrustStore& s);

// The signing-authority finding over the settled rows; none without a
// leaf, its issuer or fingerprint, or when no store judged the signer.
std::optional<report::Finding> AuthorityOf(const std::optional<report::Certificate>& leaf,
                                           const std::vector<Row>& rows);

}  // namespace vantrel::core::trust
