/*
 * Checks the request reader against requests written by openssl and against hand-built ones that
 * bend a single rule each. Accepted requests are compared field by field, and some also go through
 * CheckSignature, which shows that the raw bytes and the key were kept exactly as signed. Refused
 * ones are compared by the whole text of the clause, so a change of wording in the reader or in
 * the shape code breaks these tests.
 */
#include "internal/tool/certfacts/request.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/tool/certfacts/request_fixture_test.hpp"
#include "internal/tool/certfacts/signature.hpp"

namespace vantrel::tool::certfacts {
namespace {

using testing::build::Bytes;
using testing::build::Cat;
using testing::build::OID;
using testing::build::TLV;
using testing::build::Text;
using testing::Attribute;
using testing::Ext;
using testing::ExtensionRequest;
using testing::Requests;
using testing::SignedRequest;
using testing::Subject;
using ::testing::ElementsAre;

// Addresses are compared as text, so a mismatch prints something readable.
std::vector<std::string> Texts(const std::vector<base::IP>& ips) {
  std::vector<std::string> out;
  for (const base::IP& ip : ips) out.push_back(base::IPText(ip));
  return out;
}

// One dNSName, context tag 2, inside a GeneralNames SEQUENCE: 30 0B 82 09 and then the nine
// letters of a.example.
const Bytes kSAN = TLV(0x30, TLV(0x82, Text("a.example")));

TEST(ParseRequest, ReadsWhatOpenSSLWrites) {
  // Stops at the script's own error if the files could not be made, before the parser is blamed
  // for it.
  ASSERT_EQ(Requests().error, "");
  auto full = ParseRequest(Requests().Der("full"));
  ASSERT_TRUE(full) << full.error().Message();
  EXPECT_EQ(full->Version, 0);
  EXPECT_EQ(full->Subject, "CN=www.example.test,O=Org");
  EXPECT_EQ(full->CommonName, "www.example.test");
  EXPECT_EQ(full->CommonNames, 1u);
  EXPECT_EQ(full->Key, (PublicKey{"RSA", 2048, std::nullopt}));
  EXPECT_EQ(full->SignatureAlgorithm, "SHA256-RSA");
  EXPECT_THAT(full->DNSNames, ElementsAre("www.example.test", "b.example.test"));
  EXPECT_THAT(Texts(full->IPAddresses), ElementsAre("192.0.2.1", "10.0.0.1", "2001:db8::1"));
  EXPECT_THAT(full->EmailAddresses, ElementsAre("ops@example.test"));
  EXPECT_THAT(full->URIs, ElementsAre("https://example.test/"));
  std::vector<std::pair<std::string, bool>> extensions;
  for (const Extension& e : full->Extensions) extensions.emplace_back(e.OID, e.Critical);
  // The order is that of the -addext options in the script, and only keyUsage was asked for as
  // critical.
  EXPECT_THAT(extensions, ElementsAre(std::pair{"2.5.29.17", false}, std::pair{"2.5.29.15", true},
                                      std::pair{"2.5.29.37", false}, std::pair{"2.5.29.19", false}));
  // A request is signed with the key it carries, so its own SubjectPublicKeyInfo serves as the
  // signer's.
  EXPECT_EQ(CheckSignature(full->Raw, full->RawSubjectPublicKeyInfo), Verification::kVerified);

  auto ed = ParseRequest(Requests().Der("ed"));
  ASSERT_TRUE(ed);
  EXPECT_EQ(ed->Key.Algorithm, "Ed25519");
  EXPECT_EQ(ed->SignatureAlgorithm, "Ed25519");
}

TEST(ParseRequest, ReadsPastAttributesItDoesNotUse) {
  // A malformed attribute, Microsoft's extension request and an attribute
  // without values are each passed over; the extension request is read.
  auto request = ParseRequest(SignedRequest(
      {TLV(0x02, {0x01}), Attribute("1.3.6.1.4.1.311.2.1.14", {TLV(0x30, Ext("2.5.29.17", kSAN))}),
       Attribute("1.2.840.113549.1.9.14", {}), ExtensionRequest({Ext("2.5.29.17", kSAN, true)})},
      Subject({"one", "two"}), TLV(0x02, {0xFF})));
  ASSERT_TRUE(request) << request.error().Message();
  // The version byte FF is a signed INTEGER, hence -1; the reader reports an odd version and does
  // not refuse it.
  EXPECT_EQ(request->Version, -1);
  EXPECT_EQ(request->CommonName, "two");
  EXPECT_EQ(request->CommonNames, 2u);
  // Both the Microsoft attribute and the extensionRequest carry the same name, so the DNS names
  // alone could not tell which was read. The count of one and the critical flag, set only in the
  // extensionRequest, do.
  ASSERT_EQ(request->Extensions.size(), 1u);
  EXPECT_TRUE(request->Extensions[0].Critical);
  EXPECT_THAT(request->DNSNames, ElementsAre("a.example"));
  EXPECT_EQ(CheckSignature(request->Raw, request->RawSubjectPublicKeyInfo), Verification::kVerified);

  // The value has the same shape as an extensionRequest's, so only the attribute's type keeps it
  // from being read.
  auto microsoft_only = ParseRequest(SignedRequest({Attribute("1.3.6.1.4.1.311.2.1.14", {TLV(0x30, Ext("2.5.29.17", kSAN))})}));
  ASSERT_TRUE(microsoft_only);
  EXPECT_TRUE(microsoft_only->Extensions.empty());
  EXPECT_TRUE(microsoft_only->DNSNames.empty());
}

// The second alternative name is critical and the first is not, which lets the list show that both
// were kept in order. The names are replaced, not merged: a.example must be gone, whether the
// repeat sits in the same attribute or in a later one.
TEST(ParseRequest, ListsAnExtensionAskedForAgainAndTakesTheLastNames) {
  const Bytes other = TLV(0x30, TLV(0x82, Text("b.example")));
  const std::vector<std::pair<std::string, Bytes>> cases{
      {"in one extension request",
       SignedRequest({ExtensionRequest({Ext("2.5.29.17", kSAN), Ext("2.5.29.19", {0x30, 0x00}),
                                        Ext("2.5.29.17", other, true)})})},
      {"in two extension requests",
       SignedRequest({ExtensionRequest({Ext("2.5.29.17", kSAN), Ext("2.5.29.19", {0x30, 0x00})}),
                      ExtensionRequest({Ext("2.5.29.17", other, true)})})},
  };
  for (const auto& [name, der] : cases) {
    auto request = ParseRequest(der);
    ASSERT_TRUE(request) << name << ": " << request.error().Message();
    std::vector<std::pair<std::string, bool>> extensions;
    for (const Extension& e : request->Extensions) extensions.emplace_back(e.OID, e.Critical);
    EXPECT_THAT(extensions, ElementsAre(std::pair{"2.5.29.17", false}, std::pair{"2.5.29.19", false},
                                        std::pair{"2.5.29.17", true}))
        << name;
    EXPECT_THAT(request->DNSNames, ElementsAre("b.example")) << name;
  }
}

TEST(ParseRequest, RefusesWhatIsNotAWholeRequest) {
  Bytes trailing = Requests().Der("web");
  trailing.push_back(0);
  // Each input breaks one rule. The version 00 01 is an INTEGER with a needless leading zero,
  // which DER forbids; an address must be 4 or 16 bytes, not 5; the accented letter lies outside
  // the ASCII a dNSName may hold; and tag 04 is no kind of GeneralName. The certificate is sound
  // DER, so it gets the clause about shape instead of the one about DER.
  const std::vector<std::pair<Bytes, std::string>> cases{
      {{}, "it is not DER"},
      {trailing, "a byte follows the request's DER"},
      {Requests().Der("cert"), "it is DER, but not shaped as a certificate request"},
      {SignedRequest({}, Subject({"x"}), TLV(0x02, {0x00, 0x01})), "its version cannot be read"},
      {SignedRequest({ExtensionRequest({TLV(0x02, {0x01})})}), "its extension request cannot be read"},
      {SignedRequest({ExtensionRequest({TLV(0x30, Cat({OID("2.5.29.19"), Bytes{0x01, 0x01, 0x01}, TLV(0x04, {0x30, 0x00})}))})}),
       "its extension request cannot be read"},  // a BOOLEAN that is neither 00 nor FF
      {SignedRequest({ExtensionRequest({Ext("2.5.29.17", TLV(0x30, TLV(0x87, {1, 2, 3, 4, 5})))})}),
       "its subject alternative name holds an IP address of 5 bytes"},
      {SignedRequest({ExtensionRequest({Ext("2.5.29.17", TLV(0x30, TLV(0x82, Text("caf\xC3\xA9"))))})}),
       "its subject alternative name extension cannot be read"},
      {SignedRequest({ExtensionRequest({Ext("2.5.29.17", TLV(0x30, TLV(0x04, {})))})}),
       "its subject alternative name extension cannot be read"},
  };
  for (const auto& [der, clause] : cases) {
    auto request = ParseRequest(der);
    // The expected clause names the case when a request is accepted by mistake.
    ASSERT_FALSE(request) << clause;
    EXPECT_EQ(request.error().Message(), clause);
  }
}

}  // namespace
}  // namespace vantrel::tool::certfacts
