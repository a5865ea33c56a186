/*
 * Supplies the request tests with two kinds of input: files the openssl command line writes from a
 * shell script, and DER assembled piece by piece for shapes that tool does not write. The builders
 * nest, extensions inside an extensionRequest attribute and attributes inside a request, and they
 * do not check what they are handed, so a test can plant a malformed element at any level.
 * SignedRequest ties the two together: it takes its key pair from the script's output, so the
 * script must have run before anything can be signed.
 */
#include "internal/tool/certfacts/request_fixture_test.hpp"

#include <cstdio>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "internal/tool/certfacts/openssl.hpp"

namespace vantrel::tool::certfacts::testing {
namespace {

using build::Bytes;
using build::Cat;
using build::OID;
using build::TLV;
using build::Text;

// The joins carry the dependencies. Requests read the key files, so they start after the first
// one; the CMS message needs web.der and a PEM form of cert.der, so it comes after the second.
constexpr std::string_view kRequestScript = R"SH(
key() { openssl genpkey -algorithm $2 -pkeyopt $3 -out $1.key 2>/dev/null; }
req() { name=$1; key=$2; shift 2
  openssl req -new -key $key.key "$@" -out $name.csr
  openssl req -in $name.csr -outform der -out $name.der; }

bg key p256 EC ec_paramgen_curve:P-256; bg key k1 EC ec_paramgen_curve:secp256k1
bg key r1024 RSA rsa_keygen_bits:1024; bg key r2047 RSA rsa_keygen_bits:2047
bg key r2048 RSA rsa_keygen_bits:2048; bg openssl genpkey -algorithm ED25519 -out ed.key
join

cat > password.cnf <<EOT
[req]
distinguished_name=dn
attributes=req_attributes
prompt=no
[dn]
CN=pw.example
[req_attributes]
challengePassword=Sesame-Open-4711
EOT
bg req web p256 -subj /CN=a.example -addext subjectAltName=DNS:a.example
bg req full r2048 -subj "/O=Org/CN=www.example.test" \
  -addext "subjectAltName=DNS:www.example.test,DNS:b.example.test,IP:192.0.2.1,IP:::ffff:10.0.0.1,IP:2001:db8::1,email:ops@example.test,URI:https://example.test/" \
  -addext "keyUsage=critical,digitalSignature,keyEncipherment" \
  -addext "extendedKeyUsage=serverAuth,1.2.3.4" -addext "basicConstraints=CA:FALSE"
bg req weak r1024 -sha1 -subj /CN=weak.example
bg req md5 r2048 -md5 -subj /CN=md5.example -addext subjectAltName=DNS:md5.example
bg req odd r2047 -subj /CN=odd.example -addext subjectAltName=DNS:odd.example
bg req k1 k1 -subj /CN=k1.example -addext subjectAltName=DNS:k1.example
bg req ed ed -subj /CN=ed.example -addext subjectAltName=DNS:ed.example
bg req ca r2048 -subj "/CN=Example CA" -addext "basicConstraints=critical,CA:TRUE,pathlen:0"
bg req password p256 -config password.cnf -addext subjectAltName=DNS:pw.example
bg openssl req -x509 -new -key p256.key -subj /CN=cert.example -days 1 -outform der -out cert.der
bg openssl pkey -in p256.key -pubout -outform der -out p256-spki.der
join
openssl x509 -inform der -in cert.der -out cert.pem
openssl cms -sign -binary -nodetach -in web.der -signer cert.pem -inkey p256.key -outform DER -out cms.der
)SH";

}  // namespace

// The script runs on the first call, and later calls in the process share its result.
const Made& Requests() {
  static const Made made = Made::Make("requests", kRequestScript);
  return made;
}

// The values keep the caller's order, and an empty list still writes the SET, as 31 00.
Bytes Attribute(std::string_view oid, const std::vector<Bytes>& values) {
  return TLV(0x30, Cat({OID(oid), TLV(0x31, Cat(values))}));
}

// DER leaves out a field equal to its default, so a false critical flag adds no bytes.
Bytes Ext(std::string_view oid, const Bytes& value, bool critical) {
  return TLV(0x30, Cat({OID(oid), critical ? Bytes{0x01, 0x01, 0xFF} : Bytes{}, TLV(0x04, value)}));
}

Bytes ExtensionRequest(const std::vector<Bytes>& extensions) {
  return Attribute("1.2.840.113549.1.9.14", {TLV(0x30, Cat(extensions))});
}

// Each name is a UTF8String in a SET of its own, in the order given; an empty list gives the empty
// Name 30 00.
Bytes Subject(const std::vector<std::string_view>& common_names) {
  std::vector<Bytes> rdns;
  for (std::string_view cn : common_names) rdns.push_back(TLV(0x31, TLV(0x30, Cat({OID("2.5.4.3"), TLV(0x0C, Text(cn))}))));
  return TLV(0x30, Cat(rdns));
}

// The public key written into the request and the private key that signs it are the same P-256
// pair, so the signature verifies. Any failure returns no bytes, which ParseRequest then refuses
// as not being DER.
Bytes SignedRequest(const std::vector<Bytes>& attributes, const Bytes& subject, const Bytes& version) {
  const Made& made = Requests();
  const Bytes tbs = TLV(0x30, Cat({version, subject, made.Der("p256-spki"), TLV(0xA0, Cat(attributes))}));
  StartOpenSSL();
  FILE* file = std::fopen(made.Path("p256.key").c_str(), "r");
  if (file == nullptr) return {};
  PKeyPtr key(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  MDContextPtr context(EVP_MD_CTX_new());
  std::size_t length = 0;
  // The call without a buffer gives only the largest size an ECDSA signature can take; its DER
  // length varies, so the buffer is cut to the real length after signing.
  if (!key || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &length, tbs.data(), tbs.size()) != 1) {
    return {};
  }
  Bytes signature(length);
  if (EVP_DigestSign(context.get(), signature.data(), &length, tbs.data(), tbs.size()) != 1) return {};
  signature.resize(length);
  // A BIT STRING's content opens with its count of unused bits, here none.
  signature.insert(signature.begin(), 0x00);
  return TLV(0x30, Cat({tbs, TLV(0x30, OID("1.2.840.10045.4.3.2")), TLV(0x03, signature)}));
}

}  // namespace vantrel::tool::certfacts::testing
