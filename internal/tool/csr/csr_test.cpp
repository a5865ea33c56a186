/*
 * Runs Decode on whole inputs and checks what a user gets back: which checks appear, their
 * statuses and exact sentences, the fields of the view and the members of the data record. Valid
 * requests come from the shared Requests() fixture, fetched by name through Made, while other
 * tests join PEM blocks, flip a byte or hand over input that is no request. Sentences are compared
 * word for word, so new wording in the code under test has to be repeated here. The last test
 * covers input that Decode refuses instead of judging.
 */
#include "internal/tool/csr/csr.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/tool/csr/outcome_test.hpp"

namespace vantrel::tool::csr {
namespace {

using certfacts::testing::Requests;
using testing::AsText;
using testing::Bytes;
using testing::Decoded;
using testing::Everything;
using testing::FieldOf;
using testing::JSONText;
using testing::Member;
using testing::ReasonOf;
using testing::Statuses;
using testing::Summary;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Map = std::map<std::string, std::string>;

// The fixture's error is expected to be empty first, so that a failure to prepare the requests
// shows up as its own message. The expectation does not stop the test, which goes on to ask for
// the DER. The bytes go in as they are, so these tests take the DER path of the reader and not the
// PEM or base64 one.
spec::Outcome Made(std::string_view name) {
  EXPECT_EQ(Requests().error, "");
  return Decoded(AsText(Requests().Der(name)));
}

// Compares the complete map of check IDs and statuses, so a check that appears without reason
// fails the test just as a missing one does.
TEST(CSRDecode, JudgesWhatOpenSSLWrites) {
  struct Case {
    std::string name;
    Map statuses;
  };
  // Absent IDs carry meaning here. "weak" asks for no subject alternative name, so
  // namesSpellingCheck and commonNameCheck return nothing and "names" and "common_name" are
  // missing. "ca" also lacks "key_type" and "subject_alt_name", because a request for an authority
  // is not held to the rules for a TLS server.
  const Case cases[] = {
      {"web",
       {{"signature", "PASS"}, {"key_size", "PASS"}, {"key_type", "PASS"}, {"subject_alt_name", "PASS"},
        {"names", "PASS"}, {"common_name", "PASS"}, {"challenge_password", "PASS"}, {"version", "PASS"}}},
      {"weak",
       {{"signature", "WARN"}, {"key_size", "WARN"}, {"key_type", "PASS"}, {"subject_alt_name", "WARN"},
        {"challenge_password", "PASS"}, {"version", "PASS"}}},
      {"md5",
       {{"signature", "FAIL"}, {"key_size", "PASS"}, {"key_type", "PASS"}, {"subject_alt_name", "PASS"},
        {"names", "PASS"}, {"common_name", "PASS"}, {"challenge_password", "PASS"}, {"version", "PASS"}}},
      {"odd",
       {{"signature", "PASS"}, {"key_size", "WARN"}, {"key_type", "WARN"}, {"subject_alt_name", "PASS"},
        {"names", "PASS"}, {"common_name", "PASS"}, {"challenge_password", "PASS"}, {"version", "PASS"}}},
      {"k1",
       {{"signature", "PASS"}, {"key_size", "PASS"}, {"key_type", "WARN"}, {"subject_alt_name", "PASS"},
        {"names", "PASS"}, {"common_name", "PASS"}, {"challenge_password", "PASS"}, {"version", "PASS"}}},
      {"ed",
       {{"signature", "PASS"}, {"key_size", "PASS"}, {"key_type", "WARN"}, {"subject_alt_name", "PASS"},
        {"names", "PASS"}, {"common_name", "PASS"}, {"challenge_password", "PASS"}, {"version", "PASS"}}},
      {"ca", {{"signature", "PASS"}, {"key_size", "PASS"}, {"challenge_password", "PASS"}, {"version", "PASS"}}},
      {"password",
       {{"signature", "PASS"}, {"key_size", "PASS"}, {"key_type", "PASS"}, {"subject_alt_name", "PASS"},
        {"names", "PASS"}, {"common_name", "PASS"}, {"challenge_password", "WARN"}, {"version", "PASS"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Statuses(Made(c.name)), c.statuses);
  }
}

// Pins the wording, and with it the difference between what the arithmetic says of a signature and
// how its algorithm is judged.
TEST(CSRDecode, SentencesOfTheCommonCases) {
  const spec::Outcome weak = Made("weak");
  EXPECT_EQ(Summary(weak, "signature"),
            "The request's own key verifies its signature, but the signature is SHA1-RSA - Let's Encrypt refuses a "
            "request signed with SHA-1.");
  EXPECT_EQ(Summary(weak, "key_size"),
            "The request has an RSA key of 1024 bits - a public authority issues no RSA key under 2048 bits "
            "(CA/Browser Forum Baseline Requirements 6.1.5).");
  EXPECT_THAT(Summary(weak, "subject_alt_name"), ::testing::StartsWith("The request asks for no subject alternative name"));
  // The record keeps the result of the verification apart from the check's status: the SHA-1
  // signature does verify, so this is true although the check warns.
  EXPECT_EQ(JSONText(Member(weak, "signature_valid")), "true");
  EXPECT_EQ(FieldOf(weak, "Signature")->Note, "verified with its own key");
  EXPECT_EQ(FieldOf(weak, "Signature")->Status, core::status::Status::Warn);
  EXPECT_EQ(FieldOf(weak, "Key")->Status, core::status::Status::Warn);
  EXPECT_EQ(FieldOf(weak, "Host names")->Value, "none");

  // With MD5 the check fails without any verification having taken place. The record therefore
  // says null, not false, which is kept for a signature that was checked and did not match.
  const spec::Outcome md5 = Made("md5");
  EXPECT_EQ(Summary(md5, "signature"),
            "The request is signed with MD5-RSA, which Go refuses to check (crypto/x509) and Let's Encrypt refuses in "
            "a request.");
  EXPECT_EQ(JSONText(Member(md5, "signature_valid")), "null");
  EXPECT_EQ(FieldOf(md5, "Signature")->Note, "not checked");

  // 2047 is 8 * 255 + 7, so the key breaks the multiple-of-8 rule that key_type reports. It is
  // also one bit under 2048, which is why the table above expects key_size to warn for the same
  // request.
  EXPECT_EQ(Summary(Made("odd"), "key_type"),
            "The request's RSA key has 2047 bits, not a multiple of 8 - a public authority issues an RSA key only when "
            "its size is (CA/Browser Forum Baseline Requirements 6.1.5).");
  EXPECT_EQ(Summary(Made("k1"), "key_type"),
            "The request's ECDSA key is on secp256k1 - a public authority issues an ECDSA key only on P-256, P-384 or "
            "P-521 (CA/Browser Forum Baseline Requirements 6.1.5).");
  EXPECT_EQ(Summary(Made("ed"), "key_type"),
            "The request's key is Ed25519 - a public authority issues TLS certificates only for RSA and ECDSA keys "
            "(CA/Browser Forum Baseline Requirements 6.1.5).");
}

// Rules for TLS names and key kinds are left out for an authority, and the outcome has to say so
// in a note, or the reader could take the missing checks for passed ones.
TEST(CSRDecode, AnAuthorityIsNotJudgedAsATLSServer) {
  const spec::Outcome ca = Made("ca");
  EXPECT_EQ(ca.Notes.back(),
            "The request asks to be an authority, so its names and its kind of key are not judged by the rules for a "
            "TLS server's certificate.");
  EXPECT_EQ(FieldOf(ca, "Authority")->Value, "asks to be one, with no authority below it");
  // The field is gone altogether. In "weak", a TLS request without names, it is present and reads
  // "none".
  EXPECT_FALSE(FieldOf(ca, "Host names"));
  EXPECT_EQ(JSONText(Member(ca, "is_ca")), "true");
  // Zero is a real limit and has to stay distinct from no limit, which is held as -1 and written
  // as null. A test for a nonzero value in the record would lose this case.
  EXPECT_EQ(JSONText(Member(ca, "max_path_length")), "0");
  EXPECT_EQ(FieldOf(ca, "Extensions asked for")->Value, "basic constraints (critical)");
}

// One request with every kind of name and several extensions, followed through the checks, the
// record and the view, so that the three can be seen to agree.
TEST(CSRDecode, EveryNameKindAndWhatWasAskedFor) {
  const spec::Outcome full = Made("full");
  // Indexing the map adds an empty string for an ID that is not there, so a missing check shows as
  // a mismatch with "WARN" and not as a crash.
  EXPECT_EQ(Statuses(full)["names"], "WARN");
  EXPECT_EQ(Summary(full, "names"),
            "The request asks for 1 e-mail address and 1 URI, which a public authority does not put in a TLS "
            "certificate and Let's Encrypt refuses in a request - a public authority does not issue for such a name "
            "(CA/Browser Forum Baseline Requirements 7.1.2.7.12).");
  // Host names come before addresses. The five entries just fill the limit of 5 given to
  // prose::Capped; a sixth would turn the end of the list into "and 1 more".
  EXPECT_EQ(Summary(full, "subject_alt_name"),
            "The request asks for www.example.test, b.example.test, 192.0.2.1, 10.0.0.1 and 2001:db8::1.");
  EXPECT_EQ(JSONText(Member(full, "ip_addresses")), R"(["192.0.2.1","10.0.0.1","2001:db8::1"])");
  EXPECT_EQ(JSONText(Member(full, "key_usage")), R"(["digitalSignature","keyEncipherment"])");
  // A usage without a known name is kept as its dotted OID, so nothing the request asks for drops
  // out of the list.
  EXPECT_EQ(JSONText(Member(full, "extended_key_usage")), R"(["serverAuth","1.2.3.4"])");
  // The extensions keep the order of the request and their critical flags. The view's "Extensions
  // asked for" field below gives the same four in the same order, in words.
  EXPECT_EQ(JSONText(Member(full, "extensions")),
            R"([{"id":"2.5.29.17","critical":false},{"id":"2.5.29.15","critical":true},)"
            R"({"id":"2.5.29.37","critical":false},{"id":"2.5.29.19","critical":false}])");
  // Basic constraints are present but do not ask for an authority, so there is no path length to
  // report.
  EXPECT_EQ(JSONText(Member(full, "max_path_length")), "null");
  EXPECT_EQ(FieldOf(full, "Host names")->Value, "www.example.test, b.example.test");
  // Both host names are well spelled. The warning comes from the "names" check, which also covers
  // the e-mail address and the URI.
  EXPECT_EQ(FieldOf(full, "Host names")->Status, core::status::Status::Warn);
  EXPECT_EQ(FieldOf(full, "Addresses")->Value, "192.0.2.1, 10.0.0.1, 2001:db8::1");
  EXPECT_EQ(FieldOf(full, "E-mail")->Value, "ops@example.test");
  EXPECT_EQ(FieldOf(full, "URIs")->Value, "https://example.test/");
  EXPECT_EQ(FieldOf(full, "Authority")->Value, "asks not to be one");
  EXPECT_EQ(FieldOf(full, "Key usage")->Value, "digitalSignature, keyEncipherment");
  EXPECT_EQ(FieldOf(full, "Extended key usage")->Value, "serverAuth, 1.2.3.4");
  EXPECT_EQ(FieldOf(full, "Extensions asked for")->Value,
            "subject alternative name, key usage (critical), extended key usage, basic constraints");
  EXPECT_EQ(FieldOf(full, "Subject")->Value, "CN=www.example.test,O=Org");
}

// The presence of a challenge password is reported in the record, the field and the check, while
// its text must not turn up in any of them. The final search therefore covers all the text
// gathered from the outcome, not just the attributes field.
TEST(CSRDecode, AChallengePasswordIsNeverShown) {
  const spec::Outcome out = Made("password");
  EXPECT_EQ(JSONText(Member(out, "challenge_password")), "true");
  EXPECT_EQ(FieldOf(out, "Attributes")->Value, "challengePassword (present, not shown), extensionRequest");
  EXPECT_EQ(FieldOf(out, "Attributes")->Status, core::status::Status::Warn);
  EXPECT_THAT(Everything(out), Not(HasSubstr("Sesame")));
}

// Covers the third state of the signature: "weak" gives true, "md5" gives null, and this one
// false. The damaged request still has to be readable, since otherwise Decode would refuse it
// before any signature is checked.
TEST(CSRDecode, AFlippedSignatureByteFails) {
  const spec::Outcome out = Decoded(AsText(certfacts::testing::build::Flipped(Requests().Der("web"))));
  EXPECT_EQ(Statuses(out)["signature"], "FAIL");
  EXPECT_THAT(Summary(out, "signature"), ::testing::StartsWith("The request's own key does not verify its signature"));
  EXPECT_EQ(JSONText(Member(out, "signature_valid")), "false");
  EXPECT_EQ(FieldOf(out, "Signature")->Note, "does not verify with its own key");
}

// A private key in front of two copies of one request: the key is passed over with a warning, the
// first request is judged, and the second only counted.
TEST(CSRDecode, PrivateKeysAndSeveralRequests) {
  const std::string key = AsText(certfacts::testing::ReadFile(Requests().Path("p256.key")));
  const std::string request = AsText(certfacts::testing::ReadFile(Requests().Path("web.csr")));
  const spec::Outcome out = Decoded(key + request + request);
  EXPECT_EQ(Statuses(out)["private_key"], "WARN");
  EXPECT_THAT(Summary(out, "private_key"), ::testing::StartsWith("Block 1 of the input is a private key."));
  // ElementsAre fixes both the number of notes and their order. The count of 2 is of requests, not
  // of PEM blocks, of which there are three.
  EXPECT_THAT(out.Notes,
              ElementsAre("Block 1 of the input, a private key, was not read and is not shown.",
                          "The input holds 2 certificate requests. The first was read - this tool reads one request at "
                          "a time."));
  EXPECT_EQ(FieldOf(out, "Not read")->Value, "block 1, a private key");
  EXPECT_EQ(JSONText(*out.Data->Get("skipped")), R"([{"block":1,"type":"PRIVATE KEY"}])");
  // Not one line of the key's base64 anywhere.
  std::string all = Everything(out);
  // Starts after the BEGIN line and takes one line at a time, stopping at the line whose newline
  // lies beyond the END marker. Looking for each line by itself also catches a partial leak, which
  // a search for the whole key would miss.
  for (std::size_t start = key.find('\n') + 1; key.find('\n', start) < key.rfind("-----END");) {
    const std::size_t end = key.find('\n', start);
    EXPECT_THAT(all, Not(HasSubstr(key.substr(start, end - start))));
    start = end + 1;
  }
}

// Each refusal has to tell the user what the input is, and where possible what to do with it, so
// the whole sentence is compared.
TEST(CSRDecode, RefusesWhatIsNotARequest) {
  const Bytes cert = Requests().Der("cert");
  const Bytes cms = Requests().Der("cms");
  const std::string cms_sentence =
      "The input is a CMS (PKCS #7) signed message, not a PKCS #10 certificate request. certreq writes such a "
      "message for RequestType = CMC or PKCS7, and a PKCS #10 request for RequestType = PKCS10.";
  const std::string cert_sentence =
      "The input is a certificate, not a certificate request - vantrel tool cert reads it.";
  // Both values open with the same outer SEQUENCE of 3 bytes. In the first, the INTEGER inside
  // claims 1 byte and has it, so it is sound DER of the wrong shape. In the second it claims 5
  // bytes where 1 is left, so it is not DER at all.
  const Bytes garbage{0x30, 0x03, 0x02, 0x01, 0x00};
  const Bytes cut{0x30, 0x03, 0x02, 0x05, 0x00};
  // The same content is tried in several wrappings, because the sentence depends on how it
  // arrived. "hello" has only base64 letters, but five of them leave one over after a group of
  // four, so it gets another sentence than "hello world". A certificate under a request's PEM
  // label counts as an unreadable request, whereas a CMS message is recognised under that kind of
  // label too.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "The input is empty - give it a certificate request in PEM, base64 or DER."},
      {"hello world",
       "The input is not a certificate request: it has no PEM block (-----BEGIN CERTIFICATE REQUEST-----), it is not "
       "base64 and it is not DER."},
      {"hello", "The input has no PEM block (-----BEGIN CERTIFICATE REQUEST-----) and does not decode as base64."},
      {certfacts::EncodePEM("CERTIFICATE", cert),
       "The input holds no certificate request - its PEM block is a certificate. vantrel tool cert reads a "
       "certificate."},
      {AsText(cert), cert_sentence},
      {base::EncodeBase64(AsText(cert)), cert_sentence},
      {certfacts::EncodePEM("CERTIFICATE REQUEST", cert),
       "The input holds a certificate request this program's X.509 library cannot read: it is DER, but not shaped "
       "as a certificate request."},
      {AsText(cms), cms_sentence},
      {base::EncodeBase64(AsText(cms)), cms_sentence},
      {certfacts::EncodePEM("NEW CERTIFICATE REQUEST", cms), cms_sentence},
      {AsText(garbage),
       "The input starts like DER, but is not a certificate request this program's X.509 library can read: it is "
       "DER, but not shaped as a certificate request."},
      {base::EncodeBase64(AsText(garbage)),
       "The input decodes as base64, but not to a certificate request this program's X.509 library can read: it is "
       "DER, but not shaped as a certificate request."},
      {AsText(cut),
       "The input starts like DER, but is not a certificate request this program's X.509 library can read: it is "
       "not DER."},
  };
  for (const auto& [raw, reason] : cases) {
    // The trace shows only the first 40 bytes, as an input can be a whole PEM block or raw DER.
    // Taking a prefix also works for the empty input.
    SCOPED_TRACE(raw.substr(0, 40));
    EXPECT_EQ(ReasonOf(Decode(raw)), reason);
  }
}

}  // namespace
}  // namespace vantrel::tool::csr
