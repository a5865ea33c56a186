// Certificates made in memory for the judging tests: a root, an
// intermediate and a leaf, each valid through 2026 (judge at kInside).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "internal/base/instant.hpp"
#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::adapter::probe::testing {

using Der = std::vector<std::uint8_t>;

// Fixed dates instead of the system clock, so a judgement at kInside comes out the same on
// whatever day the tests run.
inline const base::Instant kNotBefore = base::Instant::FromCivil(2026, 1, 1, 0, 0, 0);
inline const base::Instant kNotAfter = base::Instant::FromCivil(2026, 12, 31, 0, 0, 0);
inline const base::Instant kInside = base::Instant::FromCivil(2026, 6, 1, 0, 0, 0);

// The private key stays beside the certificate because Issue signs a child with its issuer's key,
// and a test that alters a certificate needs the issuer's key to sign it again.
struct Issued {
  tool::certfacts::PKeyPtr key;
  tool::certfacts::X509Ptr cert;

  // With a null `out`, i2d_X509 allocates the buffer itself, hence the OPENSSL_free after the
  // copy. A failed encoding returns a negative count and gives an empty vector.
  Der der() const {
    unsigned char* out = nullptr;
    const int n = i2d_X509(cert.get(), &out);
    Der d(out, out + (n > 0 ? n : 0));
    OPENSSL_free(out);
    return d;
  }
  std::string pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert.get());
    char* data = nullptr;
    // The pointer is only lent by the BIO, so the text is copied out before BIO_free releases the
    // memory behind it.
    const long n = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return text;
  }
};

struct Options {
  bool ca = false;
  const EVP_MD* digest = nullptr;  // SHA-256 when none
  int rsaBits = 0;                 // an RSA key of this size; else an EC key on `curve`
  const char* curve = "P-256";
};

// `value` is in OpenSSL's configuration syntax. X509_add_ext stores a copy, so the extension is
// freed here. Adding one to a signed certificate invalidates its signature until X509_sign runs
// again.
inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// `cn` issued by `issuer`, or self-signed when there is none.
inline Issued Issue(const std::string& cn, const Issued* issuer, Options o = {}) {
  tool::certfacts::StartOpenSSL();
  Issued made;
  made.key.reset(o.rsaBits > 0 ? EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(o.rsaBits))
                               : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", o.curve));
  made.cert.reset(X509_new());
  X509* c = made.cert.get();
  // Versions count from zero, so 2 means X.509 v3, the version that may carry extensions.
  X509_set_version(c, 2);
  static long serial = 1;
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  // A self-signed certificate is its own signer, so its subject must be filled in before it is
  // copied as the issuer name.
  X509* signer = issuer != nullptr ? issuer->cert.get() : c;
  X509_set_issuer_name(c, X509_get_subject_name(signer));
  ASN1_TIME_set(X509_getm_notBefore(c), static_cast<time_t>(kNotBefore.Unix()));
  ASN1_TIME_set(X509_getm_notAfter(c), static_cast<time_t>(kNotAfter.Unix()));
  X509_set_pubkey(c, made.key.get());
  if (o.ca) {
    AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  EVP_PKEY* signingKey = issuer != nullptr ? issuer->key.get() : made.key.get();
  // Signing comes last because the signature covers the names, dates, key and extensions set
  // above.
  X509_sign(c, signingKey, o.digest != nullptr ? o.digest : EVP_sha256());
  return made;
}

// A root, an intermediate it issued and a leaf the intermediate issued.
struct Chain3 {
  // Members are initialised in declaration order, and each one signs the next: moving `leaf` above
  // `intermediate` would sign with an issuer that does not exist yet.
  Issued root = Issue("Test Root", nullptr, {.ca = true});
  Issued intermediate = Issue("Test Intermediate", &root, {.ca = true});
  Issued leaf = Issue("leaf.test", &intermediate);
};

}  // namespace vantrel::adapter::probe::testing
