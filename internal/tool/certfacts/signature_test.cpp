/*
 * Runs certificates and a request from a fixture through the naming of a signature algorithm, the
 * list of weak ones and the signature check, and compares exact results. A name is read from the
 * object alone, while a verdict also needs a signer's key, looked up in the fixture by name. Some
 * inputs are altered copies of fixture objects, with an algorithm OID swapped or the signature
 * spoiled.
 */
#include "internal/tool/certfacts/signature.hpp"

#include <gtest/gtest.h>

#include "internal/tool/certfacts/der_build_test.hpp"
#include "internal/tool/certfacts/fixture_test.hpp"

namespace vantrel::tool::certfacts {
namespace {

using core::status::Status;
using testing::Made;
using testing::build::Bytes;
using testing::build::Flipped;
using testing::build::Replaced;
using testing::build::Text;
using testing::build::kMD2WithRSA;
using testing::build::kSHA256WithRSA;

TEST(SignatureAlgorithm, NamesTheOuterAlgorithmOrGivesItsOID) {
  const Made& made = Made::Get();
  // A fixture that could not be made stops the test here, before its objects are compared with
  // anything.
  ASSERT_EQ(made.error, "");
  struct Case {
    Bytes der;
    std::string name;
  };
  // Input that is not DER, or is empty, gives a name as well, so a caller needs no separate error
  // path.
  const Case cases[] = {
      {made.Der("ca"), "SHA256-RSA"},
      {made.Der("r1023"), "SHA1-RSA"},
      {made.Der("r2047"), "MD5-RSA"},
      {made.Der("ed"), "Ed25519"},
      {made.Der("impostor"), "ECDSA-SHA256"},
      {made.Der("p384"), "ECDSA-SHA384"},
      {made.Der("dsa"), "DSA-SHA256"},
      {made.Der("pss"), "SHA256-RSAPSS"},
      {made.Der("leaf-csr"), "ECDSA-SHA256"},  // a request has the same outer shape
      // RSA-PSS with a salt shorter than its hash has no name of its own.
      {made.Der("pss20"), "1.2.840.113549.1.1.10"},
      // MD2 with RSA is not named either.
      {Replaced(made.Der("leaf"), kSHA256WithRSA, kMD2WithRSA), "1.2.840.113549.1.1.2"},
      {Text("not DER"), "unknown"},
      {{}, "unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(SignatureAlgorithm(c.der), c.name);
}

// The match is by name alone: MD2-RSA fails, yet the dotted OID that SignatureAlgorithm gives for
// MD2 with RSA has no status, and neither have "unknown" and the empty name.
TEST(WeakSignature, FiveRowsAndNothingElse) {
  EXPECT_EQ(WeakSignature("MD2-RSA"), Status::Fail);
  EXPECT_EQ(WeakSignature("MD5-RSA"), Status::Fail);
  EXPECT_EQ(WeakSignature("SHA1-RSA"), Status::Warn);
  EXPECT_EQ(WeakSignature("DSA-SHA1"), Status::Warn);
  EXPECT_EQ(WeakSignature("ECDSA-SHA1"), Status::Warn);
  for (const char* other : {"SHA256-RSA", "DSA-SHA256", "Ed25519", "1.2.840.113549.1.1.2", "unknown", ""}) {
    EXPECT_EQ(WeakSignature(other), std::nullopt) << other;
  }
}

TEST(CheckSignature, TellsVerifiedInsecureUnsupportedAndFailedApart) {
  const Made& made = Made::Get();
  ASSERT_EQ(made.error, "");
  struct Case {
    const char* what;
    Bytes signed_der;
    std::string signer;
    Verification result;
  };
  // The MD5 object with a broken signature gets the same answer as the intact one, which shows
  // that the algorithm is judged before the signature. The kind of key matters too: an X25519 key
  // against the RSA-signed leaf is unsupported, while an ECDSA key against the same leaf is a
  // plain failure, because ECDSA is a kind the check knows.
  const Case cases[] = {
      {"RSA root by itself", made.Der("ca"), "ca", Verification::kVerified},
      {"ECDSA leaf by its RSA issuer", made.Der("leaf"), "ca", Verification::kVerified},
      {"SHA-1 is allowed", made.Der("r1023"), "r1023", Verification::kVerified},
      {"Ed25519", made.Der("ed"), "ed", Verification::kVerified},
      {"ECDSA P-384", made.Der("p384"), "p384", Verification::kVerified},
      {"RSA-PSS", made.Der("pss"), "pss", Verification::kVerified},
      {"a request by its own key", made.Der("leaf-csr"), "leaf-csr-spki", Verification::kVerified},
      {"MD5 is refused unchecked", made.Der("r2047"), "ca", Verification::kInsecure},
      {"MD5 with a broken signature", Flipped(made.Der("r2047")), "ca", Verification::kInsecure},
      {"MD2 is not supported", Replaced(made.Der("leaf"), kSHA256WithRSA, kMD2WithRSA), "ca",
       Verification::kUnsupported},
      {"an unnamed RSA-PSS", made.Der("pss20"), "pss20", Verification::kUnsupported},
      {"a DSA key", made.Der("dsa"), "dsa", Verification::kUnsupported},
      {"a key of no named kind", made.Der("leaf"), "x25519-spki", Verification::kUnsupported},
      {"a wrong signature", Flipped(made.Der("ca")), "ca", Verification::kFailed},
      {"a wrong Ed25519 signature", Flipped(made.Der("ed")), "ed", Verification::kFailed},
      {"another RSA key", made.Der("leaf"), "r2047", Verification::kFailed},
      {"an ECDSA key for an RSA algorithm", made.Der("leaf"), "impostor", Verification::kFailed},
      {"an RSA key for an ECDSA algorithm", made.Der("impostor"), "ca", Verification::kFailed},
      {"not a signed object", Text("not DER"), "ca", Verification::kFailed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSignature(c.signed_der, made.SPKIOf(c.signer)), c.result) << c.what;
  }
}

}  // namespace
}  // namespace vantrel::tool::certfacts
