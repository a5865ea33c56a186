#include <fmt/format.h>

#include <map>

#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/jwt/token.hpp"

namespace vantrel::tool::jwt {
namespace {

using core::status::Status;

// The signature length each of these algorithms makes, in bytes.
const std::map<std::string, std::size_t, std::less<>>& fixedSizes() {
  static const std::map<std::string, std::size_t, std::less<>> sizes{
      {"HS256", 32}, {"HS384", 48}, {"HS512", 64}, {"ES256", 64}, {"ES384", 96}, {"ES512", 132}};
  return sizes;
}

// An ECDSA signature written as ASN.1 DER: a SEQUENCE whose length is the
// rest of the bytes, holding an INTEGER first.
bool looksDER(std::string_view sig) {
  const std::size_t n = sig.size();
  auto at = [&sig](std::size_t i) { return static_cast<unsigned char>(sig[i]); };
  if (n < 8 || at(0) != 0x30) return false;
  if (at(1) < 0x80) return at(1) == n - 2 && at(2) == 0x02;
  return at(1) == 0x81 && at(2) == n - 3 && at(3) == 0x02;
}

spec::Check unsecured(const std::string& alg, const std::string& signature) {
  std::string summary =
      "alg is none: the token is not signed, so anyone can write one like it, and a library must not accept it unless it was set up to (RFC 7518 section 3.6).";
  if (alg != "none") {
    summary += fmt::format(
        " It is written {}, which a library comparing case by case does not take for none.",
        base::Quote(alg));
  }
  if (!signature.empty()) {
    summary += fmt::format(
        " It also carries a signature of {} bytes, where an unsigned token must carry none.",
        signature.size());
  }
  return {"algorithm", Status::Fail, summary};
}

spec::Check signatureCheck(const std::string& alg, const std::string& signature) {
  if (signature.empty()) {
    return {"signature", Status::Fail,
            fmt::format("alg is {} but the signature is empty, so the token was cut short or stripped of its signature.",
                        base::Quote(alg))};
  }
  return {"signature", Status::Unknown,
          "Not checked: checking the signature needs the issuer's key, which this tool does not take."};
}

std::optional<spec::Check> shapeCheck(const std::string& alg, const std::string& sig) {
  const std::size_t n = sig.size();
  if (auto fixed = fixedSizes().find(alg); fixed != fixedSizes().end() && n != fixed->second) {
    if (alg.starts_with("ES") && looksDER(sig)) {
      return spec::Check{
          "signature_shape", Status::Fail,
          fmt::format("The signature is ASN.1 DER ({} bytes), the way ECDSA is written outside JOSE, but a JWS carries R and S side by side - {} bytes for {} (RFC 7518 section 3.4) - so a library refuses it.",
                      n, fixed->second, alg)};
    }
    return spec::Check{"signature_shape", Status::Fail,
                       fmt::format("The signature is {} bytes, and {} makes {}, so a library refuses it.",
                                   n, alg, fixed->second)};
  }
  if ((alg.starts_with("RS") || alg.starts_with("PS")) && n < 256) {
    return spec::Check{"signature_shape", Status::Warn,
                       fmt::format("The signature is {} bytes, so the RSA key is about {} bits, and RFC 7518 section 3.3 requires 2048 or more.",
                                   n, n * 8)};
  }
  if (alg == "EdDSA" && n != 64 && n != 114) {
    return spec::Check{"signature_shape", Status::Fail,
                       fmt::format("The signature is {} bytes, and EdDSA makes 64 with Ed25519 and 114 with Ed448 (RFC 8032), so a library refuses it.",
                                   n)};
  }
  return std::nullopt;
}

}  // namespace

std::vector<spec::Check> AlgorithmChecks(const Decoded& d) {
  const std::optional<std::string> alg = StringMember(d.header, "alg");
  if (!alg) {
    return {{"algorithm", Status::Fail,
             "The header names no algorithm (alg), which a JWS has to (RFC 7515 section 4.1.1), so no library can check this token."}};
  }
  if (base::AsciiLower(*alg) == "none") return {unsecured(*alg, d.signature)};
  std::vector<spec::Check> checks{signatureCheck(*alg, d.signature)};
  if (!d.signature.empty()) {
    if (auto shape = shapeCheck(*alg, d.signature)) checks.push_back(*shape);
  }
  return checks;
}

}  // namespace vantrel::tool::jwt
