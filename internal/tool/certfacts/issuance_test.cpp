/*
 * Checks who signed what, using real certificates from the shared fixture and damaged copies of
 * them. The two tables differ on purpose where a signature cannot be checked: SelfSigned demands
 * proof and says no, while IssuedBy lets matching names decide and says yes. The 20000-bit key
 * shows this from both sides.
 */
#include "internal/tool/certfacts/issuance.hpp"

#include <gtest/gtest.h>

#include "internal/tool/certfacts/der_build_test.hpp"
#include "internal/tool/certfacts/fixture_test.hpp"

namespace vantrel::tool::certfacts {
namespace {

using testing::Made;
using testing::build::Bytes;
using testing::build::Flipped;
using testing::build::Replaced;
using testing::build::kMD2WithRSA;
using testing::build::kSHA256WithRSA;

// EXPECT is used because ASSERT needs a function that returns void. On failure an empty
// Certificate goes back, so the table loop goes on after the failure is reported.
Certificate Read(const Bytes& der) {
  auto certificate = ParseCertificate(der);
  EXPECT_TRUE(certificate) << certificate.error().Message();
  return certificate ? *certificate : Certificate{};
}

TEST(SelfSigned, NamesAlikeAndTheCertificatesOwnKeyVerifies) {
  const Made& made = Made::Get();
  ASSERT_EQ(made.error, "");
  struct Case {
    const char* what;
    Bytes der;
    bool self_signed;
  };
  // Name comparison alone would accept the broken-signature rows, so they prove that the key is
  // really used, both by this package's check and by the OpenSSL fallback. bigroot has matching
  // names, but its key is not Checkable, which ends the check with false.
  const Case cases[] = {
      {"RSA root", made.Der("ca"), true},
      {"Ed25519 root", made.Der("ed"), true},
      {"ECDSA P-384 root", made.Der("p384"), true},
      {"SHA-1 root", made.Der("r1023"), true},
      {"RSA-PSS root", made.Der("pss"), true},
      // Algorithms only OpenSSL checks.
      {"DSA root", made.Der("dsa"), true},
      {"Ed448 root", made.Der("ed448"), true},
      {"root with an RSA-PSS key", made.Der("rsapss"), true},
      {"unnamed RSA-PSS parameters", made.Der("pss20"), true},
      {"issued leaf", made.Der("leaf"), false},
      {"names alike, signature broken", Flipped(made.Der("ed")), false},
      {"DSA, signature broken", Flipped(made.Der("dsa")), false},
      {"Ed448, signature broken", Flipped(made.Der("ed448")), false},
      {"names alike, a 20000-bit key", made.Der("bigroot"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SelfSigned(Read(c.der)), c.self_signed) << c.what;
}

TEST(IssuedBy, NamesFirstThenTheParentsKey) {
  const Made& made = Made::Get();
  ASSERT_EQ(made.error, "");
  // Renaming the algorithm to MD2 while leaving the names alone makes CheckSignature report it as
  // unsupported; the row that uses it expects IssuedBy to accept that.
  const Bytes md2_leaf = Replaced(made.Der("leaf"), kSHA256WithRSA, kMD2WithRSA);
  struct Case {
    const char* what;
    Bytes child;
    Bytes parent;
    bool issued;
  };
  // Only kFailed turns matching names into false. The MD5 child therefore passes even with its
  // signature flipped, while the SHA-256 leaf treated the same way does not. The impostor row
  // shows that a key of another kind counts as a failure and not as unsupported.
  const Case cases[] = {
      {"leaf by its root", made.Der("leaf"), made.Der("ca"), true},
      {"root by itself", made.Der("ca"), made.Der("ca"), true},
      {"SHA-1 child", made.Der("r1023"), made.Der("r1023"), true},
      {"names differ", made.Der("leaf"), made.Der("ed"), false},
      {"same name, key of another kind", made.Der("leaf"), made.Der("impostor"), false},
      {"same name, signature broken", Flipped(made.Der("leaf")), made.Der("ca"), false},
      {"MD5 is not checked", made.Der("r2047"), made.Der("ca"), true},
      {"MD5 whatever the signature bytes", Flipped(made.Der("r2047")), made.Der("ca"), true},
      {"MD2 is not supported", md2_leaf, made.Der("ca"), true},
      {"DSA is not supported", made.Der("dsa"), made.Der("dsa"), true},
      {"a 20000-bit parent: names decide", made.Der("bigchild"), made.Der("bigroot"), true},
      {"the same child by the key that signed it", made.Der("bigchild"), made.Der("fakeroot"), true},
      {"a 20000-bit parent of another name", made.Der("leaf"), made.Der("bigroot"), false},
  };
  // Child and parent are parsed separately for each row, so a root can stand on both sides.
  for (const Case& c : cases) EXPECT_EQ(IssuedBy(Read(c.child), Read(c.parent)), c.issued) << c.what;
}

}  // namespace
}  // namespace vantrel::tool::certfacts
