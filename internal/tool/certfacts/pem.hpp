// PEM text read block by block the way Go's encoding/pem reads it: text
// between blocks is passed over, and so is a block whose lines or base64 do
// not hold together, so one broken block never hides the ones after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::tool::certfacts {

struct PEMBlock {
  std::string Type;  // the word after BEGIN, such as "CERTIFICATE"
  std::vector<std::uint8_t> Bytes;
};

struct PEMNext {
  std::optional<PEMBlock> block;  // none: no further block in the text
  std::string_view rest;          // the text after the block
};

// The first block of `text` that decodes, and the text after it.
PEMNext DecodePEM(std::string_view text);

// The DER of every block whose type is exactly "CERTIFICATE", in order;
// other types ("TRUSTED CERTIFICATE", "X509 CRL", ...) are passed over.
std::vector<std::vector<std::uint8_t>> CertificateBlocks(std::string_view text);

// One block of the given type, its base64 in lines of 64 characters.
std::string EncodePEM(std::string_view type, const std::vector<std::uint8_t>& bytes);

}  // namespace vantrel::tool::certfacts
