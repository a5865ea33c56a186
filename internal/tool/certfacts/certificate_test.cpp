/*
 * Checks the facts ParseCertificate reports against fixed values and against what the openssl
 * command says of the same files, then checks the exact clause of each refusal. Certificates come
 * by name from the shared Made fixture, whose setup error fails a test before its body runs.
 * Several bad inputs are the good leaf with a few bytes swapped for others of the same length, so
 * the enclosing DER lengths still hold and the parse gets as far as the step under test.
 */
#include "internal/tool/certfacts/certificate.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <gtest/gtest.h>

#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/der_build_test.hpp"
#include "internal/tool/certfacts/fixture_test.hpp"
#include "internal/tool/certfacts/name.hpp"

namespace vantrel::tool::certfacts {
namespace {

using testing::Made;
using testing::build::Bytes;
using testing::build::OID;
using testing::build::Replaced;
using testing::build::Text;
using testing::build::kSHA256WithRSA;

base::IP IPv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  base::IP ip;
  ip.bytes = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, a, b, c, d};
  ip.is4 = true;
  return ip;
}

// What openssl says of the file's date, "2026-12-17 11:56:13Z", as an instant.
base::Instant OpenSSLDate(const Made& made, const std::string& pem, const std::string& which) {
  std::string text = made.Run("openssl x509 -in " + pem + " -noout -dateopt iso_8601 -" + which);
  // The output has a label before the date, as in "notBefore=2026-12-17 11:56:13Z". Cutting
  // through the equals sign and putting T for the space gives "2026-12-17T11:56:13Z", which
  // ParseRFC3339 is given.
  text = text.substr(text.find('=') + 1);
  std::replace(text.begin(), text.end(), ' ', 'T');
  auto instant = base::ParseRFC3339(text);
  // Unreadable output becomes the zero Instant; the caller's IsZero check keeps that from matching
  // an equally empty NotBefore.
  return instant ? *instant : base::Instant();
}

class Parsed : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing runs on files that
  // were not made.
  void SetUp() override { ASSERT_EQ(made.error, ""); }
  Certificate Read(const std::string& name) {
    auto certificate = ParseCertificate(made.Der(name));
    // ASSERT_TRUE cannot be used in a function that returns a value, so a refusal is recorded here
    // and an empty Certificate lets the test carry on. The streamed message is evaluated only on
    // failure, when there is an error to read.
    EXPECT_TRUE(certificate) << name << ": " << certificate.error().Message();
    return certificate ? *certificate : Certificate{};
  }
  const Made& made = Made::Get();
};

TEST_F(Parsed, LeafFacts) {
  const Certificate leaf = Read("leaf");
  EXPECT_EQ(leaf.Raw, made.Der("leaf"));
  EXPECT_EQ(leaf.Subject, "CN=www.example.test");
  EXPECT_EQ(leaf.Issuer, "CN=Example Root,O=Example Trust,C=US");
  // Rendering the raw bytes again ties RawIssuer and RawSubject to the texts above; value_or turns
  // an unreadable name into a plain mismatch.
  EXPECT_EQ(Name(leaf.RawIssuer).value_or(""), leaf.Issuer);
  EXPECT_EQ(Name(leaf.RawSubject).value_or(""), leaf.Subject);
  // This command writes leaf-spki.der, so it has to run before Der loads that name on the next
  // line.
  made.Run("openssl x509 -in leaf.pem -pubkey -noout | openssl pkey -pubin -outform der -out leaf-spki.der");
  EXPECT_EQ(leaf.RawSubjectPublicKeyInfo, made.Der("leaf-spki"));
  EXPECT_EQ(leaf.Key, (PublicKey{"ECDSA", 256, "P-256"}));
  EXPECT_EQ(leaf.SignatureAlgorithm, "SHA256-RSA");

  EXPECT_EQ(leaf.DNSNames, (std::vector<std::string>{"www.example.test", "example.test"}));
  base::IP v6;
  v6.bytes = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(leaf.IPAddresses, (std::vector<base::IP>{IPv4(192, 0, 2, 1), v6}));
  EXPECT_EQ(leaf.EmailAddresses, std::vector<std::string>{"ops@example.test"});
  EXPECT_EQ(leaf.URIs, std::vector<std::string>{"https://example.test/"});
  EXPECT_TRUE(HasSubjectAltName(leaf));

  EXPECT_FALSE(leaf.IsCA);
  EXPECT_EQ(leaf.MaxPathLen, std::nullopt);
  EXPECT_EQ(KeyUsages(leaf.KeyUsage), (std::vector<std::string>{"digitalSignature", "keyAgreement"}));
  EXPECT_EQ(ExtendedKeyUsages(leaf.ExtendedKeyUsage),
            (std::vector<std::string>{"serverAuth", "clientAuth", "1.2.3.4"}));
  EXPECT_TRUE(ServesTLS(leaf.ExtendedKeyUsage));
  EXPECT_EQ(leaf.Extensions,
            (std::vector<std::string>{"2.5.29.17", "2.5.29.37", "2.5.29.15", "2.5.29.14", "2.5.29.35"}));
}

TEST_F(Parsed, AuthorityFacts) {
  const Certificate ca = Read("ca");
  EXPECT_EQ(ca.Subject, "CN=Example Root,O=Example Trust,C=US");
  EXPECT_EQ(ca.Issuer, ca.Subject);
  EXPECT_TRUE(ca.IsCA);
  EXPECT_EQ(ca.MaxPathLen, 1);
  // Given as keyCertSign, cRLSign, digitalSignature; named in bit order.
  EXPECT_EQ(KeyUsages(ca.KeyUsage), (std::vector<std::string>{"digitalSignature", "keyCertSign", "cRLSign"}));
  // Without an extended key usage extension the value is empty, and ServesTLS takes that as no
  // restriction.
  EXPECT_EQ(ca.ExtendedKeyUsage, ExtKeyUsages{});
  EXPECT_TRUE(ServesTLS(ca.ExtendedKeyUsage));
  EXPECT_FALSE(HasSubjectAltName(ca));
  EXPECT_TRUE(ca.DNSNames.empty());
}

TEST_F(Parsed, NoKeyUsageIsNoBitSet) {
  const Certificate weak = Read("r1023");
  // ReadUsages leaves 0 when the extension is absent, the same value it gives for one with no bits
  // set.
  EXPECT_EQ(weak.KeyUsage, 0);
  EXPECT_EQ(KeyUsages(weak.KeyUsage), std::vector<std::string>{});
  EXPECT_EQ(weak.SignatureAlgorithm, "SHA1-RSA");
}

TEST_F(Parsed, ValidityDatesAsOpenSSLReadsThem) {
  for (const std::string name : {"leaf", "ed"}) {
    const Certificate certificate = Read(name);
    EXPECT_FALSE(certificate.NotBefore.IsZero()) << name;
    EXPECT_TRUE(certificate.NotBefore.Equal(OpenSSLDate(made, name + ".pem", "startdate"))) << name;
    EXPECT_TRUE(certificate.NotAfter.Equal(OpenSSLDate(made, name + ".pem", "enddate"))) << name;
  }
  const Certificate leaf = Read("leaf");
  // Comparing the two dates with each other, 90 days or 2160 hours apart, keeps the check
  // independent of the day the test runs.
  EXPECT_EQ(leaf.NotAfter.Sub(leaf.NotBefore), std::chrono::hours(24 * 90));
}

TEST_F(Parsed, KeyIdentifiersAsOpenSSLPrintsThem) {
  const Certificate leaf = Read("leaf");
  // "X509v3 Subject Key Identifier: \n    AB:CD:..." as this program writes it.
  auto printed = [&](const std::string& extension) {
    // The last line holds the identifier. Removing spaces and colons and lowering the case turns
    // "AB:CD" into "abcd", the form der::Hex writes.
    std::string text = made.Run("openssl x509 -in leaf.pem -noout -ext " + extension + " | tail -1 | tr -d ' :'");
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  // This is fatal because both optionals are dereferenced just below.
  ASSERT_TRUE(leaf.SubjectKeyID && leaf.AuthorityKeyID);
  EXPECT_EQ(der::Hex(*leaf.SubjectKeyID), printed("subjectKeyIdentifier"));
  EXPECT_EQ(der::Hex(*leaf.AuthorityKeyID), printed("authorityKeyIdentifier"));
  EXPECT_EQ(leaf.AuthorityKeyID, Read("ca").SubjectKeyID);
  const Certificate places = Read("places");
  EXPECT_EQ(places.SubjectKeyID, std::nullopt);
  EXPECT_EQ(places.AuthorityKeyID, std::nullopt);
}

TEST_F(Parsed, AddressesAreURIsOnly) {
  const Certificate places = Read("places");
  EXPECT_EQ(places.OCSPServers, std::vector<std::string>{"http://ocsp.example.test/"});
  EXPECT_EQ(places.IssuingCertificateURLs, std::vector<std::string>{"http://ca.example.test/root.crt"});
  // Selection goes by the kind of general name, not by URI scheme, so the ldap address stays
  // beside the http one.
  EXPECT_EQ(places.CRLDistributionPoints,
            (std::vector<std::string>{"http://crl.example.test/a.crl", "ldap://crl.example.test/b"}));
  const Certificate leaf = Read("leaf");
  EXPECT_TRUE(leaf.OCSPServers.empty() && leaf.IssuingCertificateURLs.empty() && leaf.CRLDistributionPoints.empty());
}

TEST_F(Parsed, SerialNumberMagnitude) {
  struct Case {
    const char* name;
    Bytes serial;
  };
  // A serial of 0 leaves no bytes once leading zeros go. The negative one is -300, encoded FE D4:
  // inverted that is 01 2B, and plus one it is 01 2C, or 300.
  const Case cases[] = {{"leaf", {0x07}}, {"zero", {}}, {"negative", {0x01, 0x2C}}};
  for (const Case& c : cases) EXPECT_EQ(Read(c.name).SerialNumber, c.serial) << c.name;
  // A random serial, as openssl prints it.
  std::string printed = made.Run("openssl x509 -in ca.pem -noout -serial | cut -d= -f2");
  // The digits are lowered to match der::Hex, and leading 00 pairs are then dropped because
  // Magnitude keeps no leading zero bytes.
  std::ranges::transform(printed, printed.begin(), [](unsigned char c) { return std::tolower(c); });
  while (printed.starts_with("00")) printed.erase(0, 2);
  EXPECT_EQ(der::Hex(Read("ca").SerialNumber), printed);
}

TEST_F(Parsed, RefusesWhatIsNotOneWholeCertificate) {
  const Bytes leaf = made.Der("leaf");
  Bytes one_more = leaf;
  one_more.push_back(0);
  Bytes three_more = leaf;
  // These are an empty SEQUENCE and one stray byte; the clause counts bytes, not elements, and so
  // says 3.
  three_more.insert(three_more.end(), {0x30, 0x00, 0x0A});
  const std::string pem = made.Run("cat leaf.pem");
  struct Case {
    const char* what;
    Bytes der;
    std::string clause;
  };
  const Case cases[] = {
      {"a byte after it", one_more, "a byte follows the certificate's DER"},
      {"a second element after it", three_more, "3 bytes follow the certificate's DER"},
      {"nothing", {}, "it is not DER"},
      {"PEM text", Text(pem), "it is not DER"},
      {"cut short", Bytes(leaf.begin(), leaf.end() - 1), "it is not DER"},
      {"a public key", made.Der("x25519-spki"), "it is DER, but not shaped as a certificate"},
      {"a private key", made.Der("ed-pkcs8"), "it is a PKCS #8 private key"},
      {"an encrypted private key", made.Der("ed-pkcs8-encrypted"), "it is an encrypted PKCS #8 private key"},
      {"an RSA private key", made.Der("ca-pkcs1"), "it is an RSA private key"},
      {"a PKCS #7 bundle", made.Der("ca-pkcs7"), "it is a PKCS #7 structure"},
      {"a SEQUENCE whose inside is no DER", {0x30, 0x03, 0x02, 0x05, 0x00}, "it is not DER"},
      {"an outer algorithm unlike the signed one",
       Replaced(leaf, kSHA256WithRSA, OID("1.2.840.113549.1.1.12"), true),
       "its signed and outer signature algorithms differ"},
      {"an extension twice", Replaced(leaf, OID("2.5.29.37"), OID("2.5.29.15")),
       "it carries the extension 2.5.29.15 twice"},
      {"a broken key", Replaced(leaf, {0x03, 0x42, 0x00, 0x04}, {0x03, 0x42, 0x00, 0x09}),
       "the ECDSA public key cannot be read"},
      {"a key identifier that is no OCTET STRING",
       Replaced(leaf, {0x55, 0x1D, 0x0E, 0x04, 0x16, 0x04, 0x14}, {0x55, 0x1D, 0x0E, 0x04, 0x16, 0x02, 0x14}),
       "its subject key identifier extension cannot be read"},
  };
  for (const Case& c : cases) {
    auto certificate = ParseCertificate(c.der);
    // This is fatal because error() may be read only on a refusal.
    ASSERT_FALSE(certificate) << c.what;
    EXPECT_EQ(certificate.error().Message(), c.clause) << c.what;
  }
}

}  // namespace
}  // namespace vantrel::tool::certfacts
