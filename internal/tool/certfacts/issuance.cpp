#include "internal/tool/certfacts/issuance.hpp"

#include "internal/tool/certfacts/openssl.hpp"
#include "internal/tool/certfacts/signature.hpp"

namespace vantrel::tool::certfacts {
namespace {

// OpenSSL's own check of a certificate's signature with the certificate's
// key, for the algorithms this package does not name itself (Ed448, DSA,
// RSA-PSS keys, unusual PSS parameters).
bool OpenSSLVerifiesItself(std::span<const std::uint8_t> der) {
  StartOpenSSL();
  const unsigned char* p = der.data();
  X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  EVP_PKEY* key = x509 ? X509_get0_pubkey(x509.get()) : nullptr;
  const bool verified = key != nullptr && X509_verify(x509.get(), key) == 1;
  TakeOpenSSLError();
  return verified;
}

}  // namespace

bool SelfSigned(const Certificate& certificate) {
  if (certificate.Subject != certificate.Issuer || !Checkable(certificate.Key)) return false;
  switch (CheckSignature(certificate.Raw, certificate.Decoded)) {
    case Verification::kVerified:
      return true;
    case Verification::kUnsupported:
      return OpenSSLVerifiesItself(certificate.Raw);
    case Verification::kInsecure:
    case Verification::kFailed:
      break;
  }
  return false;
}

bool IssuedBy(const Certificate& child, const Certificate& parent) {
  if (parent.Subject != child.Issuer) return false;
  if (!Checkable(parent.Key)) return true;
  return CheckSignature(child.Raw, parent.Decoded) != Verification::kFailed;
}

}  // namespace vantrel::tool::certfacts
