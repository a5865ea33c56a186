// Certificates of any shape the strict rules look at, made through
// OpenSSL's API: early versions with extensions, empty names, extensions
// with odd contents, each valid through 2026 like chain_maker's.
#pragma once

#include <string>
#include <vector>

#include "internal/adapter/probe/chain_maker_test.hpp"

namespace vantrel::adapter::probe::testing {

// One extension: by OpenSSL's configuration text ("critical,CA:TRUE"), or
// by object identifier and raw DER value when the text cannot say it.
struct Ext {
  int nid = NID_undef;
  std::string conf;
  std::string oid;
  bool critical = false;
  Der raw;
};

inline Ext Conf(int nid, std::string conf) { return {nid, std::move(conf), "", false, {}}; }
inline Ext Raw(std::string oid, bool critical, Der value) { return {NID_undef, "", std::move(oid), critical, std::move(value)}; }

struct Shape {
  std::string cn{};                 // empty: an empty subject name
  const Issued* issuer = nullptr;   // none: signed with its own key
  int version = 3;
  std::vector<Ext> extensions{};    // in this order
  bool emptyIssuer = false;         // self-signed with an empty issuer name
  const Issued* sameKey = nullptr;  // reuse this certificate's key
};

inline Issued Make(const Shape& s) {
  tool::certfacts::StartOpenSSL();
  Issued made;
  if (s.sameKey != nullptr) {
    EVP_PKEY_up_ref(s.sameKey->key.get());
    made.key.reset(s.sameKey->key.get());
  } else {
    made.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  }
  made.cert.reset(X509_new());
  X509* c = made.cert.get();
  X509_set_version(c, s.version - 1);
  static long serial = 1000;
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
  if (!s.cn.empty()) {
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(s.cn.c_str()), -1, -1, 0);
  }
  X509* signer = s.issuer != nullptr ? s.issuer->cert.get() : c;
  if (!s.emptyIssuer) X509_set_issuer_name(c, X509_get_subject_name(signer));
  ASN1_TIME_set(X509_getm_notBefore(c), static_cast<time_t>(kNotBefore.Unix()));
  ASN1_TIME_set(X509_getm_notAfter(c), static_cast<time_t>(kNotAfter.Unix()));
  X509_set_pubkey(c, made.key.get());
  for (const Ext& e : s.extensions) {
    if (e.nid != NID_undef) {
      AddExtension(c, signer, e.nid, e.conf.c_str());
      continue;
    }
    ASN1_OBJECT* obj = OBJ_txt2obj(e.oid.c_str(), 1);
    ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(value, e.raw.data(), static_cast<int>(e.raw.size()));
    X509_EXTENSION* ext = X509_EXTENSION_create_by_OBJ(nullptr, obj, e.critical ? 1 : 0, value);
    X509_add_ext(c, ext, -1);
    X509_EXTENSION_free(ext);
    ASN1_OCTET_STRING_free(value);
    ASN1_OBJECT_free(obj);
  }
  X509_sign(c, s.issuer != nullptr ? s.issuer->key.get() : made.key.get(), EVP_sha256());
  return made;
}

// The extensions a conforming authority and server certificate carry.
inline std::vector<Ext> AuthorityExtensions(bool selfSigned, const char* constraints = "critical,CA:TRUE") {
  std::vector<Ext> e{Conf(NID_basic_constraints, constraints), Conf(NID_key_usage, "critical,keyCertSign,cRLSign"),
                     Conf(NID_subject_key_identifier, "hash")};
  if (!selfSigned) e.push_back(Conf(NID_authority_key_identifier, "keyid:always"));
  return e;
}
inline std::vector<Ext> ServerExtensions(const char* san = "DNS:leaf.test") {
  return {Conf(NID_key_usage, "critical,digitalSignature"), Conf(NID_subject_alt_name, san),
          Conf(NID_authority_key_identifier, "keyid:always")};
}

}  // namespace vantrel::adapter::probe::testing
