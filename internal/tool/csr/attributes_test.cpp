/*
 * Builds requests from DER pieces and checks two levels: what attributesOf and requestedOf read
 * from them, and what the finished outcome shows as statuses, JSON and fields. The table tests
 * parse a request first and hand its parts to the readers, while most of the others go through
 * Decoded from bytes to result. Together they fix how broken input is handled: the readable rest
 * is kept, and the broken part is marked and told.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/tool/csr/csr.hpp"
#include "internal/tool/csr/judged.hpp"
#include "internal/tool/csr/outcome_test.hpp"

namespace vantrel::tool::csr {
namespace {

using certfacts::testing::build::Bytes;
using certfacts::testing::build::Cat;
using certfacts::testing::build::OID;
using certfacts::testing::build::TLV;
using certfacts::testing::build::Text;
using certfacts::testing::Attribute;
using certfacts::testing::Ext;
using certfacts::testing::ExtensionRequest;
using certfacts::testing::SignedRequest;
using testing::Decoded;
using testing::Everything;
using testing::FieldOf;
using testing::JSONText;
using testing::Member;
using testing::Statuses;
using testing::Summary;
using ::testing::ElementsAre;

// 0x30 is a SEQUENCE and 0x82 the context tag [2], which marks a DNS name in a subject alternative
// name.
const Bytes kSAN = TLV(0x30, TLV(0x82, Text("a.example")));
// A later test searches everything shown for the first word of this password, so the two have to
// be changed together.
const Bytes kChallenge = Attribute("1.2.840.113549.1.9.7", {TLV(0x0C, Text("Sesame-Open-4711"))});
// The attribute's value is itself a list of extensions, with a subject alternative name as its
// only entry.
const Bytes kMicrosoftNames = Attribute("1.3.6.1.4.1.311.2.1.14", {TLV(0x30, Ext("2.5.29.17", kSAN))});

TEST(CSRAttributes, ReadsEachAttributeOnItsOwn) {
  struct Case {
    std::string name;
    std::vector<Bytes> attributes;
    std::vector<std::string> oids;
    bool readable, password, msNames;
  };
  // TLV(0x02, {0x01}) is an INTEGER where an attribute's SEQUENCE belongs. In the case after it
  // the SET holds the lone byte 0x04, a tag without a length, so the attribute fails before its
  // OID is recorded and the list stays empty.
  const Case cases[] = {
      {"none", {}, {}, true, false, false},
      {"a challenge password", {kChallenge}, {"1.2.840.113549.1.9.7"}, true, true, false},
      {"a malformed attribute after the password", {kChallenge, TLV(0x02, {0x01})}, {"1.2.840.113549.1.9.7"}, false, true, false},
      {"a set that holds no element", {TLV(0x30, Cat({OID("1.2.3"), TLV(0x31, {0x04})}))}, {}, false, false, false},
      {"Microsoft's names", {kMicrosoftNames}, {"1.3.6.1.4.1.311.2.1.14"}, true, false, true},
      {"Microsoft's without names",
       {Attribute("1.3.6.1.4.1.311.2.1.14", {TLV(0x30, Ext("2.5.29.15", {0x03, 0x01, 0x00}))})},
       {"1.3.6.1.4.1.311.2.1.14"}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsing has to succeed even with a malformed attribute, which leaves it to attributesOf to
    // report it.
    auto request = certfacts::ParseRequest(SignedRequest(c.attributes));
    ASSERT_TRUE(request) << request.error().Message();
    const attributes a = attributesOf(request->RawTBS);
    EXPECT_EQ(a.oids, c.oids);
    EXPECT_EQ(a.readable, c.readable);
    EXPECT_EQ(a.password, c.password);
    EXPECT_EQ(a.msNames, c.msNames);
  }
}

TEST(CSRAttributes, AnUnreadableAttributeLeavesThePasswordUnknown) {
  // The INTEGER stands between two good attributes, and both still appear in the list. The
  // password was seen, yet passwordCheck asks first whether everything was readable, so the status
  // is unknown rather than a warning.
  const spec::Outcome out = Decoded(SignedRequest({kChallenge, TLV(0x02, {0x01}), ExtensionRequest({Ext("2.5.29.17", kSAN)})}));
  EXPECT_EQ(Statuses(out)["challenge_password"], "UNKNOWN");
  EXPECT_EQ(JSONText(Member(out, "challenge_password")), "null");
  EXPECT_EQ(JSONText(Member(out, "attributes")), R"(["1.2.840.113549.1.9.7","1.2.840.113549.1.9.14"])");
  EXPECT_EQ(FieldOf(out, "Attributes")->Value, "challengePassword (present, not shown), extensionRequest");
  EXPECT_EQ(FieldOf(out, "Attributes")->Status, core::status::Status::Unknown);
  EXPECT_THAT(Everything(out), ::testing::Not(::testing::HasSubstr("Sesame")));
}

TEST(CSRAttributes, NamesOnlyInMicrosoftsExtensionRequestAreNotJudged) {
  // The names sit only in the Microsoft attribute, so dns_names stays empty while the status is
  // unknown and not a failure.
  const spec::Outcome out = Decoded(SignedRequest({kMicrosoftNames}));
  EXPECT_EQ(Statuses(out)["subject_alt_name"], "UNKNOWN");
  EXPECT_EQ(Summary(out, "subject_alt_name"),
            "The request carries its names in Microsoft's older extension request (msExtReq), which this program's "
            "X.509 library does not read, so they are not judged.");
  EXPECT_EQ(JSONText(Member(out, "dns_names")), "[]");
  EXPECT_EQ(FieldOf(out, "Attributes")->Value, "Microsoft extension request (msExtReq)");
}

TEST(CSRRequested, ReadsWhatTheExtensionRequestAsksFor) {
  // No unused bits and sixteen set ones, of which only the nine with names are to come out.
  const Bytes usage16 = TLV(0x03, {0x00, 0xFF, 0xFF});
  struct Case {
    std::string name;
    std::vector<Bytes> extensions;
    std::vector<std::string> usages;
    std::vector<std::string> broken;
    bool basic;
    bool isCA;
    std::int64_t maxPathLen;
    bool tls;
  };
  // In 07 81 seven bits of the byte are declared unused but the lowest is set, so the key usage is
  // broken. In the last case 07 80 gives digitalSignature and the later 02 04 gives bit 5,
  // keyCertSign, which replaces it; the empty basic constraints likewise take back cA, and tls is
  // true again.
  const Case cases[] = {
      {"nothing", {}, {}, {}, false, false, -1, true},
      {"sixteen key usage bits", {Ext("2.5.29.15", usage16)},
       {"digitalSignature", "contentCommitment", "keyEncipherment", "dataEncipherment", "keyAgreement", "keyCertSign",
        "cRLSign", "encipherOnly", "decipherOnly"},
       {}, false, false, -1, true},
      {"a key usage that is not a BIT STRING", {Ext("2.5.29.15", TLV(0x04, {0x80}))}, {}, {"key usage"}, false, false, -1, true},
      {"a BIT STRING with bits past its end set", {Ext("2.5.29.15", {0x03, 0x02, 0x07, 0x81})}, {}, {"key usage"}, false, false, -1, true},
      {"cA true without a path length", {Ext("2.5.29.19", TLV(0x30, {0x01, 0x01, 0xFF}))}, {}, {}, true, true, -1, false},
      {"an empty basic constraints", {Ext("2.5.29.19", TLV(0x30, {}))}, {}, {}, true, false, -1, true},
      {"a path length without cA", {Ext("2.5.29.19", TLV(0x30, {0x02, 0x01, 0x03}))}, {}, {}, true, false, 3, true},
      {"only clientAuth", {Ext("2.5.29.37", TLV(0x30, OID("1.3.6.1.5.5.7.3.2")))}, {}, {}, false, false, -1, false},
      {"only an unnamed purpose", {Ext("2.5.29.37", TLV(0x30, OID("1.2.3.4")))}, {}, {}, false, false, -1, false},
      {"any purpose", {Ext("2.5.29.37", TLV(0x30, OID("2.5.29.37.0")))}, {}, {}, false, false, -1, true},
      {"three broken and read once more",
       {Ext("2.5.29.15", TLV(0x02, {1})), Ext("2.5.29.37", TLV(0x30, TLV(0x02, {1}))),
        Ext("2.5.29.19", TLV(0x30, TLV(0x01, {0x02})))},
       {}, {"key usage", "extended key usage", "basic constraints"}, false, false, -1, true},
      {"key usage and basic constraints asked for twice: the last decides",
       {Ext("2.5.29.15", {0x03, 0x02, 0x07, 0x80}), Ext("2.5.29.19", TLV(0x30, {0x01, 0x01, 0xFF})),
        Ext("2.5.29.15", {0x03, 0x02, 0x02, 0x04}), Ext("2.5.29.19", TLV(0x30, {}))},
       {"keyCertSign"}, {}, true, false, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = certfacts::ParseRequest(SignedRequest({ExtensionRequest(c.extensions)}));
    ASSERT_TRUE(request) << request.error().Message();
    const requested r = requestedOf(request->Extensions);
    EXPECT_EQ(certfacts::KeyUsages(r.keyUsage), c.usages);
    EXPECT_EQ(r.broken, c.broken);
    EXPECT_EQ(r.basic, c.basic);
    EXPECT_EQ(r.isCA, c.isCA);
    EXPECT_EQ(r.maxPathLen, c.maxPathLen);
    // tls depends on both cA and the purposes: asking to be an authority is enough to turn it off,
    // while the broken extensions of the table restrict nothing.
    EXPECT_EQ(judge({.csr = *request}).tls, c.tls);
  }
}

TEST(CSRRequested, BrokenExtensionsAndPurposesAreTold) {
  // An INTEGER in place of the BIT STRING breaks the key usage alone; clientAuth is still read,
  // and by itself it rules out TLS. The note on broken extensions comes before the one on TLS.
  const spec::Outcome broken = Decoded(SignedRequest({ExtensionRequest(
      {Ext("2.5.29.15", TLV(0x02, {1})), Ext("2.5.29.37", TLV(0x30, OID("1.3.6.1.5.5.7.3.2")))})}));
  EXPECT_THAT(broken.Notes,
              ElementsAre("The request's key usage could not be read, so it is taken as not asked for.",
                          "The request asks for purposes that leave out serving TLS, so its names and its kind of key "
                          "are not judged by the rules for a TLS server's certificate."));
  EXPECT_FALSE(FieldOf(broken, "Key usage"));
  EXPECT_EQ(FieldOf(broken, "Extended key usage")->Value, "clientAuth");
  EXPECT_EQ(JSONText(Member(broken, "key_usage")), "[]");

  // The value 05 00 is a NULL: an extension that requestedOf does not read is still listed, by its
  // OID.
  const spec::Outcome odd = Decoded(SignedRequest({ExtensionRequest({Ext("1.2.3.4", {0x05, 0x00}, true)})}));
  EXPECT_EQ(FieldOf(odd, "Extensions asked for")->Value, "1.2.3.4 (critical)");
}

TEST(CSRRequested, AnExtensionAskedForAgainIsListedEachTime) {
  const Bytes other = TLV(0x30, TLV(0x82, Text("b.example")));
  // The list keeps both entries with their own critical flags, but the names come from the last
  // one only.
  const spec::Outcome out = Decoded(
      SignedRequest({ExtensionRequest({Ext("2.5.29.17", kSAN), Ext("2.5.29.17", other, true)})}));
  EXPECT_EQ(FieldOf(out, "Extensions asked for")->Value,
            "subject alternative name, subject alternative name (critical)");
  EXPECT_EQ(JSONText(Member(out, "extensions")),
            R"([{"id":"2.5.29.17","critical":false},{"id":"2.5.29.17","critical":true}])");
  EXPECT_EQ(JSONText(Member(out, "dns_names")), R"(["b.example"])");
}

// Without cA the path length is not mentioned at all; with it, -1 means no limit, 0 allows none
// below, and 1 takes the singular.
TEST(CSRRequested, AuthorityWords) {
  EXPECT_EQ(authorityWords(false, 3), "asks not to be one");
  EXPECT_EQ(authorityWords(true, -1), "asks to be one, with no limit on authorities below it");
  EXPECT_EQ(authorityWords(true, 0), "asks to be one, with no authority below it");
  EXPECT_EQ(authorityWords(true, 1), "asks to be one, with at most 1 authority below it");
  EXPECT_EQ(authorityWords(true, 4), "asks to be one, with at most 4 authorities below it");
}

}  // namespace
}  // namespace vantrel::tool::csr
