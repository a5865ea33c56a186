/*
 * Tests the rules for names, versions and unusual keys on requests built byte by byte, which
 * allows contents that are awkward to get from a normal tool. The name rules are first called
 * directly; the other tests wrap a subject, extensions or a key in DER, pass the result through
 * Decoded and look at statuses, sentences and fields. SAN and Asking build requests that differ
 * only in their names, and RSAKey makes a key of any wanted size.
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
using certfacts::testing::build::kSHA256WithRSA;
using certfacts::testing::Ext;
using certfacts::testing::ExtensionRequest;
using certfacts::testing::SignedRequest;
using certfacts::testing::Subject;
using testing::Decoded;
using testing::FieldOf;
using testing::JSONText;
using testing::Member;
using testing::Statuses;
using testing::Summary;

// Every list defaults to empty, so a test names just the kinds of entry it is about.
struct Names {
  std::vector<std::string> dns{}, email{}, uri{};
  std::vector<Bytes> ip{};
};

// The tag of each entry tells its kind: 0x81 e-mail, 0x82 host name, 0x86 URI, 0x87 address.
// Entries are written by kind in the order of the loops, whatever the test lists first. An address
// is given as its raw bytes, 4 or 16 of them, not as text.
Bytes SAN(const Names& n) {
  std::vector<Bytes> names;
  for (const auto& d : n.dns) names.push_back(TLV(0x82, Text(d)));
  for (const auto& e : n.email) names.push_back(TLV(0x81, Text(e)));
  for (const auto& u : n.uri) names.push_back(TLV(0x86, Text(u)));
  for (const auto& i : n.ip) names.push_back(TLV(0x87, i));
  return Ext("2.5.29.17", TLV(0x30, Cat(names)));
}

// The default common name, x.example, is not among the names these tests ask for, so a caller that
// leaves it out gets a warning from the common name check as well.
spec::Outcome Asking(const Names& n, const std::vector<std::string_view>& common_names = {"x.example"}) {
  return Decoded(SignedRequest({ExtensionRequest({SAN(n)})}, Subject(common_names)));
}

// Calls the rules directly, which shows the bare phrase before it is put into a sentence.
TEST(CSRNames, ProblemsOfNamesAndLabels) {
  const std::string label63(63, 'a');
  // Several entries break more than one rule and so fix the order of the tests. "fe80::1%eth0" is
  // not taken as an address because of its zone, and having no dot it counts as a single label.
  // The name of four 63-letter labels plus ".c" has 4 * 63 + 3 + 2 = 257 characters, too long
  // although each label is within its own limit.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"www.example.com", ""},
      {"*.example.com", ""},
      {"xn--c.d", ""},
      {"XN--c.d", ""},
      {"a-b.c", ""},
      {"10.0.0.1", "an address written as a host name - a client matches an address only against an address entry"},
      {"2001:db8::1", "an address written as a host name - a client matches an address only against an address entry"},
      {"fe80::1%eth0", "a single label, a name inside a network that a public authority cannot check"},
      {"example.com.", "a dot at the end"},
      {std::string(300, 'a') + ".", "a dot at the end"},
      {"*", "a wildcard that is not the whole first label"},
      {"a*.example.com", "a wildcard that is not the whole first label"},
      {"*.*.example.com", "a wildcard that is not the whole first label"},
      {label63 + "." + label63 + "." + label63 + "." + label63 + ".c", "longer than 253 characters"},
      {"intranet", "a single label, a name inside a network that a public authority cannot check"},
      {"*.intranet", "a single label, a name inside a network that a public authority cannot check"},
      {"a..b.c", "an empty label"},
      {".a.b", "an empty label"},
      {label63 + "a.example", "a label longer than 63 characters"},
      {"a_b.c", "an underscore"},
      {"a b.c", "a character other than a letter, a digit or a hyphen"},
      {"-a.b", "a hyphen at the start or the end of a label"},
      {"a-.b", "a hyphen at the start or the end of a label"},
      {"ab--c.d", "two hyphens in the third and fourth places, which only an xn-- label may have"},
  };
  for (const auto& [name, problem] : cases) EXPECT_EQ(nameProblem(name), problem) << name;
  // Tests the limit itself: 63 characters are allowed, and the 64 in the table above are not.
  EXPECT_EQ(labelProblem(label63), "");
}

// Goes through each result of commonNameCheck for a request that has at least one host name or
// address.
TEST(CSRNames, CommonNameAmongTheHosts) {
  struct Case {
    std::vector<std::string_view> cns;
    Names names;
    std::string status;
    std::string summary;
  };
  const Case cases[] = {
      {{"10.0.0.1"}, {.ip = {Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1}}}, "PASS",
       "The common name 10.0.0.1 is one of the names the request asks for."},
      {{"WWW.Example.TEST"}, {.dns = {"www.example.test"}}, "PASS",
       "The common name WWW.Example.TEST is one of the names the request asks for."},
      {{}, {.dns = {"www.example.test"}}, "PASS",
       "The subject has no common name - the names are in the subject alternative name, where a client looks."},
      {{"other.example"}, {.dns = {"www.example.test"}}, "WARN",
       "The common name other.example is not one of the names in the subject alternative name, so a client never "
       "matches it - a public authority's certificate carries a common name only when it is one of them (CA/Browser "
       "Forum Baseline Requirements 7.1.4.3)."},
      {{"a.example", "a.example"}, {.dns = {"a.example"}}, "WARN",
       "The request's subject has 2 common names - a public authority's certificate has at most one (CA/Browser "
       "Forum Baseline Requirements 7.1.4.3)."},
  };
  for (const Case& c : cases) {
    const spec::Outcome out = Asking(c.names, c.cns);
    EXPECT_EQ(Statuses(out)["common_name"], c.status);
    EXPECT_EQ(Summary(out, "common_name"), c.summary);
  }
}

TEST(CSRNames, SpellingClausesAndTheHostList) {
  // Seven bad names against a limit of five: both sentences show the first five and count the
  // other 2. The names are still listed as asked for in subject_alt_name, because spelling is
  // judged only by the "names" check.
  const spec::Outcome seven = Asking({.dns = {"a_1.example", "a_2.example", "a_3.example", "a_4.example", "a_5.example",
                                              "a_6.example", "a_7.example"}});
  EXPECT_EQ(Summary(seven, "names"),
            "The request asks for a_1.example (an underscore), a_2.example (an underscore), a_3.example (an "
            "underscore), a_4.example (an underscore), a_5.example (an underscore) and 2 more - a public authority "
            "does not issue for such a name (CA/Browser Forum Baseline Requirements 7.1.2.7.12).");
  EXPECT_EQ(Summary(seven, "subject_alt_name"),
            "The request asks for a_1.example, a_2.example, a_3.example, a_4.example, a_5.example and 2 more.");

  // Two clauses, one for the host name and one for e-mail addresses and URIs together, which is
  // why "and" appears twice. The counts of 2 and 3 also exercise the plural forms.
  const spec::Outcome mixed = Asking({.dns = {"intranet"}, .email = {"a@x", "b@x"}, .uri = {"u:1", "u:2", "u:3"}});
  EXPECT_EQ(Summary(mixed, "names"),
            "The request asks for intranet (a single label, a name inside a network that a public authority cannot "
            "check) and 2 e-mail addresses and 3 URIs, which a public authority does not put in a TLS certificate and "
            "Let's Encrypt refuses in a request - a public authority does not issue for such a name (CA/Browser Forum "
            "Baseline Requirements 7.1.2.7.12).");

  // An e-mail address is a name but not a host, so subject_alt_name warns, "names" still judges
  // the entry, and the common name has nothing to be compared with.
  const spec::Outcome email = Asking({.email = {"a@x"}});
  EXPECT_EQ(Statuses(email)["subject_alt_name"], "WARN");
  EXPECT_THAT(Summary(email, "subject_alt_name"), ::testing::StartsWith("The request's subject alternative name has no host name and no address in it"));
  EXPECT_THAT(Summary(email, "names"), ::testing::StartsWith("The request asks for 1 e-mail address, which"));
  // Uses count because indexing would add the missing ID and could not tell an absent check from
  // an empty status.
  EXPECT_EQ(Statuses(email).count("common_name"), 0u);

  const spec::Outcome addresses = Asking({.ip = {Bytes{192, 0, 2, 1}}});
  EXPECT_EQ(Summary(addresses, "names"),
            "The request asks for addresses only, which a public authority may issue for (CA/Browser Forum Baseline "
            "Requirements 7.1.2.7.12).");
  EXPECT_EQ(FieldOf(addresses, "Host names")->Value, "none");
  // With no host names in the request, the field carries the default status and not the pass that
  // the "names" check gives to the addresses.
  EXPECT_EQ(FieldOf(addresses, "Host names")->Status, core::status::Status{});
  EXPECT_EQ(FieldOf(addresses, "Subject")->Status, core::status::Status::Warn);  // CN x.example is not among them
}

TEST(CSRChecks, VersionsAndSubjects) {
  // A DER INTEGER is signed, so the single byte 0xFE is 254 - 256 = -2. A reader that took it as
  // unsigned would report 254.
  const std::vector<std::pair<Bytes, std::string>> versions{
      {TLV(0x02, {0x01}), "The request's version field is 1, and PKCS #10 defines only 0 (RFC 2986 section 4.1)."},
      {TLV(0x02, {0xFE}), "The request's version field is -2, and PKCS #10 defines only 0 (RFC 2986 section 4.1)."},
  };
  for (const auto& [version, sentence] : versions) {
    const spec::Outcome out = Decoded(SignedRequest({}, Subject({"x.example"}), version));
    EXPECT_EQ(Statuses(out)["version"], "WARN");
    EXPECT_EQ(Summary(out, "version"), sentence);
    EXPECT_EQ(FieldOf(out, "Version")->Status, core::status::Status::Warn);
  }
  // The view writes "none" for an empty subject, while the record keeps the empty string for
  // programs to test.
  const spec::Outcome empty = Decoded(SignedRequest({}, Subject({})));
  EXPECT_EQ(FieldOf(empty, "Subject")->Value, "none");
  EXPECT_EQ(JSONText(Member(empty, "subject")), R"("")");
}

// An RSA SubjectPublicKeyInfo whose modulus has `bits` bits.
Bytes RSAKey(std::size_t bits) {
  // For 512 bits this makes 65 bytes with a top byte of (1 << 0) - 1 = 0, a sign byte in front of
  // 64 full ones. For 16385 bits it makes 2049 bytes with a top byte of (1 << 1) - 1 = 1, one bit
  // above 2048 full bytes. The top byte is at most 0x7F, so the number never reads as negative.
  Bytes modulus(bits / 8 + 1, 0xFF);
  // The top byte holds the bits past the last whole byte, or is the sign.
  modulus[0] = static_cast<std::uint8_t>((1u << (bits % 8)) - 1);
  const Bytes key = TLV(0x30, Cat({TLV(0x02, modulus), TLV(0x02, {0x01, 0x00, 0x01})}));
  // The 0x00 in front of the key is the BIT STRING's count of unused bits, not part of the key.
  return TLV(0x30, Cat({TLV(0x30, Cat({OID("1.2.840.113549.1.1.1"), Bytes{0x05, 0x00}})),
                        TLV(0x03, Cat({Bytes{0x00}, key}))}));
}

// Sizes on both sides of the range in which a signature is checked. The result is UNKNOWN and not
// FAIL, since nothing was learned about the signature; whether the size is acceptable is left to
// key_size, which fails 512 bits and passes 16385.
TEST(CSRChecks, KeysTooShortOrTooLongToCheckWith) {
  struct Case {
    std::size_t bits;
    std::string signature, key_size, sentence;
  };
  const Case cases[] = {
      {512, "UNKNOWN", "FAIL",
       "Go does not compute with an RSA key under 1024 bits (crypto/rsa), and the request's has 512 - the signature "
       "is not checked."},
      {16385, "UNKNOWN", "PASS",
       "The request's RSA key has 16385 bits, more than the 16384 this program checks a signature with (OpenSSL's "
       "largest) - the signature is not checked."},
  };
  for (const Case& c : cases) {
    // Put together by hand, because the made-up modulus has no private key to sign with. The
    // signature further down is a single byte, which is enough as it must never be checked.
    const Bytes tbs = TLV(0x30, Cat({TLV(0x02, {0x00}), Subject({"x.example"}), RSAKey(c.bits), TLV(0xA0, {})}));
    const spec::Outcome out = Decoded(TLV(0x30, Cat({tbs, TLV(0x30, Cat({kSHA256WithRSA, Bytes{0x05, 0x00}})),
                                                     TLV(0x03, {0x00, 0x01})})));
    EXPECT_EQ(Statuses(out)["signature"], c.signature) << c.bits;
    EXPECT_EQ(Statuses(out)["key_size"], c.key_size) << c.bits;
    EXPECT_EQ(Summary(out, "signature"), c.sentence);
    EXPECT_EQ(JSONText(Member(out, "signature_valid")), "null");
  }
}

// An unknown key algorithm must not lead to a refusal: the request is still read, and the checks
// say what they could not judge.
TEST(CSRChecks, AKeyThisProgramDoesNotName) {
  const Bytes spki = TLV(0x30, Cat({TLV(0x30, OID("1.2.3.4.5")), TLV(0x03, {0x00, 0x01})}));
  const Bytes tbs = TLV(0x30, Cat({TLV(0x02, {0x00}), Subject({"x.example"}), spki, TLV(0xA0, {})}));
  // The signature algorithm is one the program can name, so the sentence about the signature has
  // to put the blame on the key.
  const spec::Outcome out = Decoded(TLV(0x30, Cat({tbs, TLV(0x30, OID("1.2.840.10045.4.3.2")), TLV(0x03, {0x00, 0x01})})));
  EXPECT_EQ(Summary(out, "key_type"),
            "This program's X.509 library does not read the request's key, unknown (1.2.3.4.5), so its kind is not "
            "judged.");
  EXPECT_EQ(Summary(out, "signature"),
            "This program's X.509 library does not check a signature made with ECDSA-SHA256 and a key of unknown "
            "(1.2.3.4.5) - the signature is not checked.");
  // The record gives only "unknown", with null for size and curve. The OID that identifies the key
  // appears in the sentences and in the view's Key field.
  EXPECT_EQ(JSONText(Member(out, "public_key")), R"({"algorithm":"unknown","bits":null,"curve":null})");
  EXPECT_EQ(FieldOf(out, "Key")->Value, "unknown (1.2.3.4.5)");
}

}  // namespace
}  // namespace vantrel::tool::csr
