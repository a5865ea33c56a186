/*
 * Checks the digests in two independent ways: against what the openssl command line prints for
 * certificates of several key kinds, and against fixed digests of short inputs. The first test
 * hashes the parsed certificate's raw fields, so it also shows that parsing keeps those bytes
 * exactly as they were encoded.
 */
#include "internal/tool/certfacts/fingerprint.hpp"

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "internal/tool/certfacts/certificate.hpp"
#include "internal/tool/certfacts/fixture_test.hpp"

namespace vantrel::tool::certfacts {
namespace {

using testing::Made;

// What openssl prints as "sha256 Fingerprint=AB:CD:...", as this program
// writes it.
std::string OpenSSLFingerprint(const Made& made, const std::string& pem, const std::string& digest = "sha256") {
  std::string out = made.Run("openssl x509 -in " + pem + " -noout -fingerprint -" + digest);
  // If openssl printed no "=", find gives npos and npos + 1 wraps to 0; the whole text then stays
  // and the comparison fails visibly.
  out = out.substr(out.find('=') + 1);
  std::erase(out, ':');
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string OpenSSLPin(const Made& made, const std::string& pem) {
  // A 44-character result fits on one base64 line, so Run's removal of the trailing line feed is
  // enough to compare it directly.
  return made.Run("openssl x509 -in " + pem +
                  " -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | base64");
}

TEST(Fingerprint, EqualsWhatOpenSSLPrintsForTheSameFile) {
  const Made& made = Made::Get();
  ASSERT_EQ(made.error, "");
  for (const std::string name : {"ca", "leaf", "ed", "dsa", "bigroot"}) {
    SCOPED_TRACE(name);
    auto certificate = ParseCertificate(made.Der(name));
    ASSERT_TRUE(certificate) << certificate.error().Message();
    const std::string fingerprint = FingerprintSHA256(certificate->Raw);
    EXPECT_EQ(fingerprint, OpenSSLFingerprint(made, name + ".pem"));
    EXPECT_EQ(fingerprint.size(), 64u);
    EXPECT_EQ(FingerprintSHA1(certificate->Raw), OpenSSLFingerprint(made, name + ".pem", "sha1"));
    const std::string pin = SPKIPin(certificate->RawSubjectPublicKeyInfo);
    EXPECT_EQ(pin, OpenSSLPin(made, name + ".pem"));
    EXPECT_EQ(pin.size(), 44u);
  }
}

TEST(Fingerprint, KnownDigests) {
  EXPECT_EQ(FingerprintSHA256({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(FingerprintSHA256(abc), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // This is the same digest as the hexadecimal one above, in base64: its first bytes ba 78 16
  // become "ungW". The 32 bytes leave two in the last group, hence the single "=".
  EXPECT_EQ(SPKIPin(abc), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  EXPECT_EQ(FingerprintSHA1(abc), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
}  // namespace vantrel::tool::certfacts
