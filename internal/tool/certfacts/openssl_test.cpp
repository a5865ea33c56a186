/*
 * Checks that a configuration file named by OPENSSL_CONF has no effect: a child process points the
 * variable at a file that would take all algorithms away, and must still parse a certificate,
 * check its signature and hash it.
 */
#include "internal/tool/certfacts/openssl.hpp"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "internal/tool/certfacts/certificate.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/certfacts/fixture_test.hpp"
#include "internal/tool/certfacts/issuance.hpp"

namespace vantrel::tool::certfacts {
namespace {

using testing::Made;

// A configuration that, if read, leaves OpenSSL with no algorithms at all.
constexpr const char* kNoAlgorithms =
    "openssl_conf = c\n[c]\nproviders = p\n[p]\nnull = n\n[n]\nactivate = 1\n";

TEST(OpenSSL, ReadsNoConfigurationFile) {
  const Made& made = Made::Get();
  ASSERT_EQ(made.error, "");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // child starts.
  std::ofstream(made.Path("no-algorithms.cnf")) << kNoAlgorithms;
  const std::string config = made.Path("no-algorithms.cnf");
  const auto ca = made.Der("ca");
  // The threadsafe style runs the test binary anew, and the child inherits this variable with the
  // folder already made.
  setenv("VANTREL_CERTFACTS_MADE", made.folder.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fresh process, so this is OpenSSL's first start.
  EXPECT_EXIT(
      {
        setenv("OPENSSL_CONF", config.c_str(), 1);
        auto certificate = ParseCertificate(ca);
        const bool works = certificate && SelfSigned(*certificate) &&
                           FingerprintSHA256(ca) == made.Run("openssl x509 -in ca.pem -outform der | sha256sum | cut -c1-64");
        std::exit(works ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vantrel::tool::certfacts
