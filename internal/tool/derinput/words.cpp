#include <array>
#include <utility>

#include <fmt/format.h>

#include "internal/tool/derinput/derinput.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::derinput {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kindsOfBlock{{
    {"CERTIFICATE", "a certificate"},
    {"X509 CERTIFICATE", "a certificate"},
    {"TRUSTED CERTIFICATE", "a certificate"},
    {"CERTIFICATE REQUEST", "a certificate request (CSR)"},
    {"NEW CERTIFICATE REQUEST", "a certificate request (CSR)"},
    {"X509 CRL", "a revocation list (CRL)"},
    {"PUBLIC KEY", "a public key"},
    {"RSA PUBLIC KEY", "a public key"},
    {"PKCS7", "a PKCS #7 bundle"},
    {"CMS", "a PKCS #7 bundle"},
    {"DH PARAMETERS", "key parameters"},
    {"EC PARAMETERS", "key parameters"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> readBy{{
    {"CERTIFICATE", "cert"},
    {"X509 CERTIFICATE", "cert"},
    {"TRUSTED CERTIFICATE", "cert"},
    {"CERTIFICATE REQUEST", "csr"},
    {"NEW CERTIFICATE REQUEST", "csr"},
}};

}  // namespace

bool IsPrivateKey(std::string_view type) { return type.ends_with("PRIVATE KEY"); }

std::string KindOf(std::string_view type) {
  if (IsPrivateKey(type)) return "a private key";
  for (const auto& [name, words] : kindsOfBlock) {
    if (name == type) return std::string(words);
  }
  return "a block of a kind this tool does not read";
}

std::string_view ReadBy(std::string_view type) {
  for (const auto& [name, tool] : readBy) {
    if (name == type) return tool;
  }
  return {};
}

std::optional<spec::Check> PrivateKeyCheck(const std::vector<Skipped>& skipped) {
  std::vector<std::string> numbers;
  for (const Skipped& s : skipped) {
    if (IsPrivateKey(s.Type)) numbers.push_back(std::to_string(s.Block));
  }
  if (numbers.empty()) return std::nullopt;
  const bool one = numbers.size() == 1;
  return spec::Check{
      "private_key", core::status::Status::Warn,
      fmt::format("{} {} of the input {} a private key. It was not read and is not shown here - a private key belongs on the machine that uses it, and a file that carries one should not be handed around.",
                  one ? "Block" : "Blocks", prose::List(numbers), one ? "is" : "are each")};
}

base::Error Refuse(std::string sentence) { return spec::Refusal{std::move(sentence)}.Err(); }

}  // namespace vantrel::tool::derinput
