#include "internal/adapter/probe/key_rules.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/objects.h>

#include "internal/tool/certfacts/name.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::adapter::probe {
namespace {

// The least key size a library takes, by the key's kind.
struct Floor {
  int rsa;  // RSA and DSA
  int ec;
};

std::string SubjectText(X509* cert) {
  const unsigned char* der = nullptr;
  std::size_t len = 0;
  if (X509_NAME_get0_der(X509_get_subject_name(cert), &der, &len) != 1) return "a certificate";
  auto name = tool::certfacts::Name(std::span<const std::uint8_t>(der, len));
  return name ? *name : "a certificate";
}

std::string KindOf(EVP_PKEY* key) {
  switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA:
    case EVP_PKEY_RSA_PSS:
      return "RSA";
    case EVP_PKEY_DSA:
      return "DSA";
    case EVP_PKEY_EC:
      return "EC";
    default:
      return "";
  }
}

// "the server's RSA key of 1024 bits is under the 2048 this runtime
// requires", or none when the key is not under the floor.
std::optional<std::string> KeyUnder(X509* cert, bool leaf, Floor floor) {
  EVP_PKEY* key = X509_get0_pubkey(cert);
  if (key == nullptr) return std::nullopt;
  const std::string kind = KindOf(key);
  const int bits = EVP_PKEY_get_bits(key);
  const int least = kind == "EC" ? floor.ec : kind.empty() ? 0 : floor.rsa;
  if (bits >= least) return std::nullopt;
  if (leaf) return fmt::format("the server's {} key of {} bits is under the {} this runtime requires", kind, bits, least);
  return fmt::format("the {} key of {} bits of {} is under the {} this runtime requires", kind, bits, SubjectText(cert), least);
}

// "<subject> is signed with SHA-1, which this runtime refuses", or none.
std::optional<std::string> SignedWith(X509* cert, const std::vector<int>& refused) {
  int md = NID_undef;
  if (X509_get_signature_info(cert, &md, nullptr, nullptr, nullptr) != 1) return std::nullopt;
  for (int nid : refused) {
    if (md == nid) return fmt::format("{} is signed with {}, which this runtime refuses", SubjectText(cert), OBJ_nid2sn(md));
  }
  return std::nullopt;
}

// OpenSSL at the runtime's authentication level, in OpenSSL's words.
std::optional<std::string> OpenSSLAt(int level, const std::vector<X509Ptr>& roots, X509* leaf,
                                     STACK_OF(X509) * intermediates, base::Instant now) {
  Der culprit;
  const std::optional<int> error = Judge(roots, leaf, intermediates, now, nullptr, level, &culprit);
  if (!error) return std::nullopt;
  const std::string reason = X509_verify_cert_error_string(*error);
  auto cert = Parse(culprit);
  std::optional<std::string> clause;
  if (cert && (*error == X509_V_ERR_EE_KEY_TOO_SMALL || *error == X509_V_ERR_CA_KEY_TOO_SMALL)) {
    clause = KeyUnder(cert->get(), *error == X509_V_ERR_EE_KEY_TOO_SMALL, level == 1 ? Floor{1024, 160} : Floor{2048, 224});
  } else if (cert && *error == X509_V_ERR_CA_MD_TOO_WEAK) {
    clause = SignedWith(cert->get(), {NID_sha1, NID_md5, NID_md4, NID_md2});
  }
  if (!clause) return fmt::format("{} ({})", reason, "OpenSSL");
  return fmt::format("{} ({}): {}", reason, "OpenSSL", *clause);
}

// A library this program does not run, modelled over the chain OpenSSL
// built: every key against the floor, and every signature but the
// anchor's own against the refused digests.
std::optional<std::string> Modelled(std::string_view library, std::string_view keyReason, std::string_view signatureReason,
                                    Floor floor, const std::vector<int>& refused, const std::vector<X509Ptr>& roots,
                                    X509* leaf, STACK_OF(X509) * intermediates, base::Instant now) {
  std::vector<Der> built;
  if (Judge(roots, leaf, intermediates, now, &built)) return std::nullopt;
  for (std::size_t i = 0; i < built.size(); ++i) {
    auto cert = Parse(built[i]);
    if (!cert) continue;
    if (auto clause = KeyUnder(cert->get(), i == 0, floor)) return fmt::format("{} ({}): {}", keyReason, library, *clause);
    if (i + 1 == built.size()) break;
    if (auto clause = SignedWith(cert->get(), refused)) return fmt::format("{} ({}): {}", signatureReason, library, *clause);
  }
  return std::nullopt;
}

}  // namespace

KeyRules RulesOf(std::string_view runtime) {
  if (runtime == "curl" || runtime == "python" || runtime == "pip" || runtime == "system-store") {
    return KeyRules::OpenSSLLevel2;
  }
  if (runtime == "node") return KeyRules::OpenSSLLevel1;
  if (runtime == "java") return KeyRules::JDK;
  if (runtime == "git") return KeyRules::GnuTLS;
  return KeyRules::None;
}

std::optional<std::string> RefusedByRules(KeyRules rules, const std::vector<X509Ptr>& roots, X509* leaf,
                                          STACK_OF(X509) * intermediates, base::Instant now) {
  switch (rules) {
    case KeyRules::OpenSSLLevel1:
      return OpenSSLAt(1, roots, leaf, intermediates, now);
    case KeyRules::OpenSSLLevel2:
      return OpenSSLAt(2, roots, leaf, intermediates, now);
    case KeyRules::JDK:
      // RSA keySize < 1024, DSA keySize < 1024, EC keySize < 224, MD2, MD5;
      // SHA-1 only for the JDK's own authorities, which a private one is not.
      return Modelled("the JDK", "Algorithm constraints check failed on keysize limits",
                      "Algorithm constraints check failed on signature algorithm", Floor{1024, 224}, {NID_md5, NID_md2},
                      roots, leaf, intermediates, now);
    case KeyRules::GnuTLS:
      return Modelled("GnuTLS", "The certificate chain uses insecure algorithm", "The certificate chain uses insecure algorithm",
                      Floor{1024, 160}, {NID_sha1, NID_md5, NID_md4, NID_md2}, roots, leaf, intermediates, now);
    case KeyRules::None:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace vantrel::adapter::probe
