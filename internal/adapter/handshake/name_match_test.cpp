/*
 * Checks NameMatchOf against real certificates: they are issued by the test helper, encoded as DER
 * and parsed back, so the reader's view of the names is tested along with the matching. A table
 * covers the subjectAltName and the fallback to the common name; a second test settles which
 * common name counts when the subject holds two.
 */
#include "internal/adapter/handshake/name_match.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/handshake/tls_server_test.hpp"

namespace vantrel::adapter::handshake {
namespace {

using core::handshake::NameMatch;

TEST(NameMatchOf, SubjectAltNameFirstThenCommonName) {
  struct Case {
    std::string cn, san, name;
    NameMatch want;
  };
  // "svc.test.." loses one dot and still ends in an empty third label, so it cannot equal the two
  // labels of "svc.test". The row with an address as its common name fails because the fallback
  // passes Covers no addresses to compare with.
  const Case cases[] = {
      {"x", "DNS:svc.test", "svc.test", NameMatch::Covered},
      {"x", "DNS:SVC.Test.", "svc.TEST", NameMatch::Covered},
      {"x", "DNS:svc.test", "svc.test.", NameMatch::Covered},
      {"x", "DNS:svc.test", "svc.test..", NameMatch::NotCovered},
      {"x", "DNS:*.test", "svc.test", NameMatch::Covered},
      {"x", "DNS:*.test", "a.svc.test", NameMatch::NotCovered},
      {"x", "DNS:*.test", "test", NameMatch::NotCovered},
      {"x", "DNS:s*.test", "svc.test", NameMatch::NotCovered},
      {"x", "DNS:svc.*.test", "svc.a.test", NameMatch::NotCovered},
      {"x", "DNS:other.test,DNS:svc.test", "svc.test", NameMatch::Covered},
      {"x", "IP:192.0.2.1", "192.0.2.1", NameMatch::Covered},
      {"x", "IP:2001:db8::1", "2001:DB8:0::1", NameMatch::Covered},
      {"x", "DNS:192.0.2.1", "192.0.2.1", NameMatch::NotCovered},
      {"x", "IP:192.0.2.1", "192.0.2.2", NameMatch::NotCovered},
      {"svc.test", "", "svc.test", NameMatch::CommonNameOnly},
      {"*.test", "", "Svc.Test", NameMatch::CommonNameOnly},
      {"other.test", "", "svc.test", NameMatch::NotCovered},
      {"192.0.2.1", "", "192.0.2.1", NameMatch::NotCovered},
      {"svc.test", "DNS:other.test", "svc.test", NameMatch::NotCovered},
      {"", "", "svc.test", NameMatch::NotCovered},
      {"svc.test", "DNS:svc.test", "", NameMatch::Unknown},
  };
  for (const Case& c : cases) {
    const testing::Issued issued = testing::Issue(c.cn, c.san);
    auto leaf = tool::certfacts::ParseCertificate(issued.Der());
    ASSERT_TRUE(leaf) << leaf.error().Message();
    EXPECT_EQ(NameMatchOf(*leaf, c.name), c.want) << c.cn << " / " << c.san << " / " << c.name;
  }
}

TEST(NameMatchOf, CommonNameIsTheLastOne) {
  testing::Issued issued = testing::Issue("first.test", "");
  // OpenSSL returns the certificate's own name object, not a copy: the entry added next lands in
  // the certificate, and `name` must not be freed.
  X509_NAME* name = X509_get_subject_name(issued.cert.get());
  // Position -1 appends, which puts "last.test" after "first.test"; the final 0 makes it a
  // component of its own.
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("last.test"), -1, -1, 0);
  // The signature covers the subject, so it is made anew after the change; signing also has
  // OpenSSL encode the changed fields afresh.
  X509_sign(issued.cert.get(), issued.key.get(), EVP_sha256());
  auto leaf = tool::certfacts::ParseCertificate(issued.Der());
  ASSERT_TRUE(leaf) << leaf.error().Message();
  EXPECT_EQ(NameMatchOf(*leaf, "last.test"), NameMatch::CommonNameOnly);
  EXPECT_EQ(NameMatchOf(*leaf, "first.test"), NameMatch::NotCovered);
}

}  // namespace
}  // namespace vantrel::adapter::handshake
