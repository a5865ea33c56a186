/*
 * Builds distinguished names byte by byte and compares what Name, CommonName and CommonNameCount
 * make of them with fixed answers. Small builders put type-and-value pairs in a SET and the SETs
 * in a SEQUENCE, so a case can break one layer and leave the others sound. Name is held to exact
 * text for names it can read and to refusal for malformed ones. CommonName has no such refusal: it
 * answers with an empty string.
 */
#include "internal/tool/certfacts/name.hpp"

#include <gtest/gtest.h>

#include "internal/tool/certfacts/der_build_test.hpp"

namespace vantrel::tool::certfacts {
namespace {

using testing::build::Bytes;
using testing::build::Cat;
using testing::build::OID;
using testing::build::TLV;
using testing::build::Text;

// The tag is a parameter so that the same text can be encoded as different string types, or as
// 0x04, an OCTET STRING, which is not a string type at all.
Bytes TypeAndValue(std::string_view oid, std::uint8_t tag, std::string_view value) {
  return TLV(0x30, Cat({OID(oid), TLV(tag, Text(value))}));
}
Bytes CN(std::string_view value) { return TypeAndValue("2.5.4.3", 0x0C, value); }
// An empty list gives a SET without content, which the refusal test below uses.
Bytes RDN(std::vector<Bytes> attributes) { return TLV(0x31, Cat(attributes)); }
Bytes DN(std::vector<Bytes> rdns) { return TLV(0x30, Cat(rdns)); }

TEST(Name, WritesTheMostSpecificRDNFirstWithShortNames) {
  struct Case {
    const char* what;
    Bytes der;
    std::string text;
  };
  // A value under an OID without a short name, or one that cannot be read as text, is expected as
  // "#" and the hex of its whole DER element: "a@b" as an IA5String is tag 16, length 03 and bytes
  // 61 40 62. In the BMPString case the units D83D and DE00 join into one character, U+1F600,
  // which takes four bytes in UTF-8.
  const Case cases[] = {
      {"reversed sequence",
       DN({RDN({TypeAndValue("2.5.4.6", 0x13, "US")}), RDN({TypeAndValue("2.5.4.10", 0x0C, "Org")}), RDN({CN("host")})}),
       "CN=host,O=Org,C=US"},
      {"every short name",
       DN({RDN({TypeAndValue("2.5.4.6", 0x13, "US")}), RDN({TypeAndValue("2.5.4.8", 0x0C, "State")}),
           RDN({TypeAndValue("2.5.4.7", 0x0C, "Town")}), RDN({TypeAndValue("2.5.4.9", 0x0C, "1 Main")}),
           RDN({TypeAndValue("2.5.4.17", 0x0C, "12345")}), RDN({TypeAndValue("2.5.4.10", 0x0C, "Org")}),
           RDN({TypeAndValue("2.5.4.11", 0x0C, "Unit")}), RDN({CN("host")}),
           RDN({TypeAndValue("2.5.4.5", 0x13, "42")})}),
       "SERIALNUMBER=42,CN=host,OU=Unit,O=Org,POSTALCODE=12345,STREET=1 Main,L=Town,ST=State,C=US"},
      {"not sorted by kind", DN({RDN({CN("first")}), RDN({TypeAndValue("2.5.4.10", 0x0C, "Org")})}),
       "O=Org,CN=first"},
      {"several values in one RDN",
       DN({RDN({TypeAndValue("2.5.4.10", 0x0C, "x")}), RDN({CN("a"), TypeAndValue("2.5.4.11", 0x0C, "b")})}),
       "CN=a+OU=b,O=x"},
      {"special characters", DN({RDN({CN("a,b+c\"d\\e<f>g;h=i")})}), "CN=a\\,b\\+c\\\"d\\\\e\\<f\\>g\\;h=i"},
      {"spaces at the ends", DN({RDN({CN(" lead and trail ")})}), "CN=\\ lead and trail\\ "},
      {"a leading number sign", DN({RDN({CN("#one # two")})}), "CN=\\#one # two"},
      {"other types by OID", DN({RDN({TypeAndValue("1.2.840.113549.1.9.1", 0x16, "a@b")}), RDN({CN("x")})}),
       "CN=x,1.2.840.113549.1.9.1=#1603614062"},
      {"UTF8String", DN({RDN({CN("Gr\xC3\xBC\xC3\x9F")})}), "CN=Gr\xC3\xBC\xC3\x9F"},
      {"PrintableString and IA5String", DN({RDN({TypeAndValue("2.5.4.3", 0x13, "p")}), RDN({TypeAndValue("2.5.4.3", 0x16, "i")})}),
       "CN=i,CN=p"},
      {"BMPString with a surrogate pair",
       DN({RDN({TLV(0x30, Cat({OID("2.5.4.3"), TLV(0x1E, {0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00})}))})}),
       "CN=\xC3\xA9\xF0\x9F\x98\x80"},
      {"UniversalString", DN({RDN({TLV(0x30, Cat({OID("2.5.4.3"), TLV(0x1C, {0, 0, 0, 0x41, 0, 0x01, 0xF6, 0x00})}))})}),
       "CN=A\xF0\x9F\x98\x80"},
      {"T61String as Latin-1", DN({RDN({TLV(0x30, Cat({OID("2.5.4.3"), TLV(0x14, {0x63, 0xE9})}))})}), "CN=c\xC3\xA9"},
      {"a broken UTF8String as DER", DN({RDN({TLV(0x30, Cat({OID("2.5.4.3"), TLV(0x0C, {0xFF})}))})}), "CN=#0c01ff"},
      {"an unpaired surrogate as DER", DN({RDN({TLV(0x30, Cat({OID("2.5.4.3"), TLV(0x1E, {0xD8, 0x3D})}))})}),
       "CN=#1e02d83d"},
      {"a value that is not a string", DN({RDN({TLV(0x30, Cat({OID("2.5.4.3"), TLV(0x02, {0x05})}))})}),
       "CN=#020105"},
      {"the empty name", DN({}), ""},
  };
  for (const Case& c : cases) {
    auto text = Name(c.der);
    // A refused name holds no text, so the test has to stop here before *text is read.
    ASSERT_TRUE(text) << c.what;
    EXPECT_EQ(*text, c.text) << c.what;
  }
}

TEST(CommonName, IsTheLastReadableCN) {
  // Last means last in the encoding. Name writes the RDNs the other way round, so this same CN
  // would come first in its text.
  EXPECT_EQ(CommonName(DN({RDN({CN("first")}), RDN({TypeAndValue("2.5.4.10", 0x0C, "Org")}), RDN({CN("last")})})),
            "last");
  // The CN is the second attribute of its SET, so a search that looked at the first one alone
  // would miss it.
  EXPECT_EQ(CommonName(DN({RDN({TypeAndValue("2.5.4.10", 0x0C, "x"), CN("in a set")})})), "in a set");
  // No CN, no RDNs and bytes that are not a SEQUENCE all give the same empty string, so a caller
  // cannot tell these apart by the result.
  EXPECT_EQ(CommonName(DN({RDN({TypeAndValue("2.5.4.10", 0x0C, "Org")})})), "");
  EXPECT_EQ(CommonName(DN({})), "");
  EXPECT_EQ(CommonName(Bytes{0x04, 0x00}), "");
}

TEST(CommonName, CountsEveryCNReadableOrNot) {
  // The value tagged 0x04 cannot be read as text but still stands under the CN OID, so "a", "raw"
  // and "b" make 3.
  EXPECT_EQ(CommonNameCount(DN({RDN({CN("a"), TypeAndValue("2.5.4.3", 0x04, "raw")}), RDN({CN("b")})})), 3u);
  EXPECT_EQ(CommonNameCount(DN({RDN({TypeAndValue("2.5.4.10", 0x0C, "Org")})})), 0u);
}

TEST(Name, RefusesWhatIsNotADistinguishedName) {
  const Bytes good = DN({RDN({CN("x")})});
  // The outer length still covers the good name alone, which leaves one byte over.
  Bytes trailing = good;
  trailing.push_back(0);
  // The first entry is no input at all. In the last one the outer header promises 5 bytes where 2
  // follow, and the inner one promises 3 where none do.
  const Bytes refused[] = {
      {},
      trailing,
      TLV(0x31, Cat({RDN({CN("x")})})),                                   // a SET, not a SEQUENCE
      DN({RDN({})}),                                                      // an empty RDN
      DN({TLV(0x30, Cat({CN("x")}))}),                                    // an RDN that is not a SET
      DN({RDN({TLV(0x30, Cat({TLV(0x0C, Text("3")), TLV(0x0C, Text("x"))}))})}),  // no OID
      DN({RDN({TLV(0x30, Cat({OID("2.5.4.3")}))})}),                      // no value
      {0x30, 0x05, 0x31, 0x03},                                           // runs past the end
  };
  for (const Bytes& der : refused) {
    EXPECT_FALSE(Name(der)) << ::testing::PrintToString(der);
  }
}

}  // namespace
}  // namespace vantrel::tool::certfacts
