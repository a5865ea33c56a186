/*
 * Tells whether a DER certificate gives a URI for checking its revocation, looking at its CRL
 * distribution points first and its OCSP addresses second. The bytes must be accepted by the
 * certfacts parser and then by OpenSSL before either is looked at.
 */
#include "internal/adapter/probe/curl/revocation.hpp"

#include <openssl/ocsp.h>
#include <openssl/x509v3.h>

#include "internal/tool/certfacts/certificate.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::adapter::probe::curl {
namespace {

bool hasCRLAddress(X509* cert) {
  auto* points = static_cast<STACK_OF(DIST_POINT)*>(
      X509_get_ext_d2i(cert, NID_crl_distribution_points, nullptr, nullptr));
  if (points == nullptr) return false;
  bool found = false;
  // Both loops stop through `found` instead of returning, so the points are freed at the single
  // exit below.
  for (int i = 0; i < sk_DIST_POINT_num(points) && !found; ++i) {
    const DIST_POINT* point = sk_DIST_POINT_value(points, i);
    // Type 0 is the full-name form, and only then is the union's fullname member the one to read.
    if (point->distpoint == nullptr || point->distpoint->type != 0) continue;
    const GENERAL_NAMES* names = point->distpoint->name.fullname;
    for (int j = 0; j < sk_GENERAL_NAME_num(names) && !found; ++j) {
      found = sk_GENERAL_NAME_value(names, j)->type == GEN_URI;
    }
  }
  CRL_DIST_POINTS_free(points);
  return found;
}

bool hasOCSPAddress(X509* cert) {
  STACK_OF(OPENSSL_STRING)* addresses = X509_get1_ocsp(cert);
  const bool found = addresses != nullptr && sk_OPENSSL_STRING_num(addresses) > 0;
  X509_email_free(addresses);
  return found;
}

}  // namespace

base::Result<bool> NamesRevocation(std::span<const std::uint8_t> der) {
  auto facts = tool::certfacts::ParseCertificate(der);
  if (!facts) return base::Fail(facts.error());
  tool::certfacts::StartOpenSSL();
  // d2i_X509 moves the pointer it is given, so it gets a copy.
  const unsigned char* at = der.data();
  tool::certfacts::X509Ptr cert(d2i_X509(nullptr, &at, static_cast<long>(der.size())));
  if (!cert) return base::Fail(base::Errorf("{}", tool::certfacts::TakeOpenSSLError()));
  return hasCRLAddress(cert.get()) || hasOCSPAddress(cert.get());
}

}  // namespace vantrel::adapter::probe::curl
