#include "internal/tool/certfacts/issuance.hpp"

#include "internal/tool/certfacts/signature.hpp"

namespace vantrel::tool::certfacts {

bool SelfSigned(const Certificate& certificate) {
  return certificate.Subject == certificate.Issuer && Checkable(certificate.Key) &&
         CheckSignature(certificate.Raw, certificate.RawSubjectPublicKeyInfo) == Verification::kVerified;
}

bool IssuedBy(const Certificate& child, const Certificate& parent) {
  if (parent.Subject != child.Issuer) return false;
  if (!Checkable(parent.Key)) return true;
  return CheckSignature(child.Raw, parent.RawSubjectPublicKeyInfo) != Verification::kFailed;
}

}  // namespace vantrel::tool::certfacts
