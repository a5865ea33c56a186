/*
 * Feeds certificate inputs, taken from the generated chains or built in place, to the reader and
 * compares the results exactly. The earlier tests call read and look at the form, the entries and
 * the notes it returns. The later ones go through Decode with a fixed time, so that they see what
 * a user gets: the refusal sentence, or the data, view, checks and notes of an answer. Blocks and
 * kept certificates are counted separately, and several tests hold the two numberings apart.
 */
#include <gtest/gtest.h>

#include "internal/base/base64.hpp"
#include "internal/tool/cert/fixture_test.hpp"
#include "internal/tool/certfacts/pem.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::tool::cert {
namespace {

using certfacts::testing::AsText;
using testing::At;
using testing::Chains;

// The file's bytes as text, since read takes its input as characters even when they are raw DER.
std::string File(const std::string& name) {
  return AsText(certfacts::testing::ReadFile(Chains().Path(name)));
}

std::string Base64(const std::string& name) { return base::EncodeBase64(AsText(Chains().Der(name))); }

// A PEM block of any type around the bytes.
std::string PEM(const std::string& type, const std::string& bytes) {
  return certfacts::EncodePEM(type, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

class CertRead : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a fixture that could not be
  // built is reported once with its own error instead of as a string of failed reads.
  void SetUp() override { ASSERT_EQ(Chains().error, ""); }
};

TEST_F(CertRead, Forms) {
  struct Case {
    const char* what;
    std::string raw;
    std::string form;
    std::size_t entries;
    std::vector<std::string> notes;
  };
  // Two elements, leaf before issuer, with a space after the comma as a JSON writer might leave
  // it.
  const std::string x5c = "[\"" + Base64("leaf") + "\", \"" + Base64("inter") + "\"]";
  // The base64 case ends in a newline, which must not change the form. The last case wraps the
  // whole array in one more pair of quotes: the form stays x5c, and the sole trace of the quotes
  // is a note.
  const Case cases[] = {
      {"PEM", File("leaf.pem") + File("inter.pem"), "pem", 2, {}},
      {"DER", AsText(Chains().Der("leaf")), "der", 1, {}},
      {"base64", Base64("leaf") + "\n", "base64", 1, {}},
      {"x5c", x5c, "x5c", 2, {}},
      {"x5c in quotes", "\"" + x5c + "\"", "x5c", 2, {"Took off the quotes around the input."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto in = read(c.raw);
    ASSERT_TRUE(in) << in.error().Message();
    EXPECT_EQ(in->form, c.form);
    EXPECT_EQ(in->entries.size(), c.entries);
    EXPECT_EQ(in->notes, c.notes);
    // The counts alone would also match entries that failed to parse, so each must hold a
    // certificate too.
    for (const entry& e : in->entries) EXPECT_TRUE(e.cert) << e.number << ": " << e.err.Message();
  }
}

// One bad element does not refuse the input while another one parses. It keeps its place as an
// entry with no der, which sets it apart from bytes that decoded but are no certificate.
TEST_F(CertRead, X5CElementsThatAreNotBase64StayAsEntries) {
  auto in = read("[\"" + Base64("leaf") + "\", \"not base64!\"]");
  ASSERT_TRUE(in) << in.error().Message();
  ASSERT_EQ(in->entries.size(), 2u);
  EXPECT_TRUE(in->entries[0].cert);
  EXPECT_FALSE(in->entries[1].der);
  EXPECT_EQ(in->entries[1].err.Message(), "it is not base64");
}

TEST_F(CertRead, TrustedCertificate) {
  const std::string trusted = File("root.trusted");
  // The key block comes first on purpose: the certificate is block 2 of the input but entry 1,
  // because entries are numbered among the objects kept.
  auto in = read(PEM("PRIVATE KEY", "secret") + trusted);
  ASSERT_TRUE(in) << in.error().Message();
  ASSERT_EQ(in->entries.size(), 1u);
  EXPECT_EQ(in->entries[0].number, 1);
  ASSERT_TRUE(in->entries[0].cert) << in->entries[0].err.Message();
  // Raw must equal the plain DER of the root, so the trust settings that follow the certificate in
  // the block may not end up in it. Fingerprints are taken over Raw and would change with them.
  EXPECT_EQ(in->entries[0].cert->Raw, Chains().Der("root"));
  EXPECT_EQ(
      in->notes,
      (std::vector<std::string>{
          "Block 1 of the input, a private key, was not read and is not shown.",
          "Block 2 of the input is a TRUSTED CERTIFICATE: its certificate was read, and the trust settings OpenSSL keeps after it were not."}));

  // Only a certificate inside: read without a note; not DER: left to the parser.
  in = read(PEM("TRUSTED CERTIFICATE", AsText(Chains().Der("root"))));
  ASSERT_TRUE(in);
  EXPECT_TRUE(in->entries[0].cert);
  EXPECT_EQ(in->notes, std::vector<std::string>{});
  in = read(PEM("TRUSTED CERTIFICATE", "\x30"));
  ASSERT_TRUE(in);
  // 0x30 is a SEQUENCE tag with no length after it. The byte is kept in der as it came, while cert
  // stays empty.
  EXPECT_EQ(in->entries[0].der, (std::vector<std::uint8_t>{0x30}));
  EXPECT_FALSE(in->entries[0].cert);
}

TEST_F(CertRead, Refusals) {
  const std::string csr = AsText(certfacts::testing::ReadFile(Chains().Path("leaf.csr.der")));
  // A request under a CERTIFICATE label: well-formed DER of the wrong shape, so it reaches the
  // certificate parser instead of being recognised as a CSR by its label.
  const std::string bad = PEM("CERTIFICATE", csr);
  const std::string key = AsText(certfacts::testing::ReadFile(Chains().Path("leaf.key.der")));
  const std::string bundle = AsText(certfacts::testing::ReadFile(Chains().Path("bundle.p7b")));
  const std::string x5c =
      "The input starts with [ but is not a JSON array of base64 certificates (an x5c), or the array is empty.";
  // Each input is paired with its whole sentence, so any change of wording shows here. One bad
  // block and two bad blocks take different sentences, the second with a count and the first
  // error. In the case of 0x30 0x03 the literal is split before abc because a, b and c are
  // hexadecimal digits and would be taken into the escape. Its length of 3 fits, but the content
  // does not: 0x61 is a tag and 0x62 claims 98 bytes where one is left.
  const std::pair<std::string, std::string> cases[] = {
      {"[]", x5c},
      {"[1]", x5c},
      {"[\"" + Base64("leaf") + "\"] and more", x5c},
      {"[", x5c},
      {csr,
       "The input is a certificate request (CSR), not a certificate - vantrel tool csr reads it."},
      {base::EncodeBase64(csr),
       "The input is a certificate request (CSR), not a certificate - vantrel tool csr reads it."},
      {bad,
       "The input holds a certificate this program's X.509 library cannot read: it is DER, but not shaped as a certificate."},
      {bad + bad,
       "The input holds 2 certificates and this program's X.509 library can read none of them - the first: it is DER, but not shaped as a certificate."},
      {key,
       "The input starts like DER, but is not a certificate this program's X.509 library can read: it is an EC private key."},
      {bundle,
       "The input starts like DER, but is not a certificate this program's X.509 library can read: it is a PKCS #7 structure."},
      {"AAAA",
       "The input decodes as base64, but not to a certificate this program's X.509 library can read: it is not DER."},
      {"\x30\x03"
       "abc",
       "The input starts like DER, but is not a certificate this program's X.509 library can read: it is not DER."},
      {"[\"not base64!\"]",
       "The input holds a certificate this program's X.509 library cannot read: it is not base64."},
  };
  for (const auto& [raw, sentence] : cases) {
    // Some inputs are whole DER files, so the trace shows no more than 40 bytes of them.
    SCOPED_TRACE(raw.substr(0, 40));
    auto outcome = Decode(raw, At("2026-06-01T00:00:00Z"));
    ASSERT_FALSE(outcome);
    // As gives null when the error is of another kind. The assertion then prints that error, and
    // the next line does not read through a null pointer.
    const spec::Refusal* refusal = base::As<spec::Refusal>(outcome.error());
    ASSERT_NE(refusal, nullptr) << outcome.error().Message();
    EXPECT_EQ(refusal->Reason, sentence);
  }
}

TEST_F(CertRead, SkippedBlocksAreNamedNeverShown) {
  // Three blocks with the certificate in the middle: the skipped ones must be reported as 1 and 3,
  // while the certificate is number 1.
  auto outcome = Decode(PEM("PRIVATE KEY", "secret key bytes") + File("leaf.pem") +
                            PEM("CERTIFICATE REQUEST", "request"),
                        At("2026-06-01T00:00:00Z"));
  ASSERT_TRUE(outcome) << outcome.error().Message();
  ASSERT_TRUE(outcome->Data);
  EXPECT_EQ(jsontext::Compact(*outcome->Data->Get("skipped")).value_or(""),
            R"([{"block":1,"type":"PRIVATE KEY"},{"block":3,"type":"CERTIFICATE REQUEST"}])");
  EXPECT_EQ(outcome->Data->Get("certificates")->Items.at(0).Get("number")->Text, "1");
  // The input block adds its Not read row last, and only when something was skipped, so back()
  // finds it.
  const spec::Field& last = outcome->View.at(0).Fields.back();
  EXPECT_EQ(last.Label, "Not read");
  EXPECT_EQ(last.Value, "block 1, a private key; block 3, a certificate request (CSR)");
  bool warned = false;
  for (const spec::Check& c : outcome->Checks) {
    warned = warned || (c.ID == "private_key" && c.Status == core::status::Status::Warn &&
                        c.Summary.starts_with("Block 1 of the input is a private key."));
  }
  EXPECT_TRUE(warned);
  // The body of a PEM block is base64, so the key would leak in that form; the data and the notes
  // are searched for it together.
  const std::string everything =
      jsontext::Compact(*outcome->Data).value_or("") + ::testing::PrintToString(outcome->Notes);
  EXPECT_EQ(everything.find(base::EncodeBase64("secret key bytes")), std::string::npos);
}

}  // namespace
}  // namespace vantrel::tool::cert
