/*
 * Pins down how derinput reads and refuses input, mostly through tables of raw text and expected
 * results. The Read tests use the kind built by Requests and compare forms, objects, skipped
 * blocks and whole sentences, so a change of wording in the reader has to be made here too. The
 * later tests call the helpers for base64, quotes, PEM type words and the private-key check
 * directly. Block and Truncated build the good and broken PEM that the tables combine.
 */
#include "internal/tool/derinput/derinput.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/base/base64.hpp"

namespace vantrel::tool::derinput {
namespace {

using ::testing::ElementsAre;

// DER-looking bytes; the reader never parses what it hands on.
const Bytes kObject{0x30, 0x03, 0x02, 0x01, 0x07};
// Differs from kObject only in the last byte, so a comparison of Objects shows which block was
// kept.
const Bytes kOther{0x30, 0x03, 0x02, 0x01, 0x09};

// For kObject this gives "MAMCAQc=": five bytes make eight characters, the last one padding. Some
// cases below write that text out by hand.
std::string Base64Of(const Bytes& b) { return base::EncodeBase64(std::string(b.begin(), b.end())); }

std::string Block(std::string_view type, const Bytes& b) { return certfacts::EncodePEM(type, b); }

// A truncated block: no END line.
std::string Truncated(std::string_view type) {
  // The base64 inside is sound, so the missing END line alone is what makes the block unreadable.
  return fmt::format("-----BEGIN {}-----\n{}\n", type, Base64Of(kOther));
}

// Returns a new Kind on each call, so a test can set a hook on its own copy without touching the
// others. Bare stays empty here, which leaves input without a PEM marker to the reader's own
// base64 and DER steps.
Kind Requests() {
  return Kind{.Thing = "certificate request",
              .Header = "-----BEGIN CERTIFICATE REQUEST-----",
              .Reads = [](int, const certfacts::PEMBlock& b) -> std::optional<Taken> {
                if (b.Type != "CERTIFICATE REQUEST" && b.Type != "NEW CERTIFICATE REQUEST") return std::nullopt;
                return Taken{b.Bytes, ""};
              }};
}

// A success and an error that is not a refusal each give their own text, so a failed comparison
// shows which of the two came back.
std::string ReasonOf(const base::Result<Input>& r) {
  if (r) return "read";
  const spec::Refusal* refusal = base::As<spec::Refusal>(r.error());
  return refusal ? refusal->Reason : "not a refusal: " + r.error().Message();
}

// The cases fill these fields by position, so a new field belongs at the end or every case must
// change.
struct ReadCase {
  std::string name;
  std::string raw;
  std::string form;
  std::vector<Bytes> objects;
  std::vector<Skipped> skipped;
  std::vector<std::string> notes;
};

TEST(DerInputRead, ReadsEveryForm) {
  const std::string b64 = Base64Of(kObject);
  const std::string req = Block("CERTIFICATE REQUEST", kObject);
  std::string oneLine;
  // Replaces each line break with two characters, a backslash and an n, as text copied out of a
  // JSON string would have it.
  for (char c : req) oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
  // Block numbers count the taken blocks too: in request, certificate, request the certificate is
  // block 2. A truncated block gets no number and no Skipped entry. Standing before a good block
  // it yields both the outside-text note and the broken-block note; standing after the last good
  // one it yields only the latter. Notes are compared in order, with the outside-text note first.
  const std::vector<ReadCase> cases{
      {"quoted base64 with blank lines", "\n\"\n" + b64 + "\n\n\"\n", "base64", {kObject}, {},
       {"Took off the quotes around the input."}},
      {"URL-safe base64 without padding", "MAMCAQc", "base64", {kObject}, {}, {}},
      {"raw DER", std::string(kObject.begin(), kObject.end()), "der", {kObject}, {}, {}},
      {"one PEM block", req, "pem", {kObject}, {}, {}},
      {"PEM with RFC 1421 headers",
       "-----BEGIN CERTIFICATE REQUEST-----\nProc-Type: 4,X\n\n" + b64 + "\n-----END CERTIFICATE REQUEST-----\n",
       "pem", {kObject}, {}, {}},
      {"PEM written on one line with \\n", oneLine, "pem", {kObject}, {},
       {"Read each \\n written in the text as a line break."}},
      {"a private key, then a request",
       Block("PRIVATE KEY", kOther) + Block("NEW CERTIFICATE REQUEST", kObject), "pem", {kObject},
       {{1, "PRIVATE KEY"}}, {"Block 1 of the input, a private key, was not read and is not shown."}},
      {"two requests and a certificate", req + Block("CERTIFICATE", kOther) + req, "pem",
       {kObject, kObject}, {{2, "CERTIFICATE"}},
       {"Block 2 of the input, a certificate, was not read - vantrel tool cert reads it."}},
      {"a block of no known kind", Block("OPENSSH KEY", kOther) + req, "pem", {kObject},
       {{1, "OPENSSH KEY"}}, {"Block 1 of the input, a block of a kind this tool does not read, was not read."}},
      {"text around the blocks", "Subject: x\n" + req, "pem", {kObject}, {},
       {"Text outside the PEM blocks was not read."}},
      {"text after the last block", req + "trailer\n", "pem", {kObject}, {},
       {"Text outside the PEM blocks was not read."}},
      {"a good block after a truncated one", Truncated("CERTIFICATE") + req, "pem", {kObject}, {},
       {"Text outside the PEM blocks was not read.",
        "1 block that starts like PEM could not be read: an END line is missing or the base64 inside is broken."}},
      {"a good block before two broken ones", req + Truncated("X") + Truncated("Y"), "pem", {kObject}, {},
       {"2 blocks that start like PEM could not be read: an END line is missing or the base64 inside is broken."}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto in = Read(Requests(), c.raw);
    // Ends the whole test on failure, because the lines below dereference the result; the
    // remaining cases are then not run.
    ASSERT_TRUE(in) << in.error().Message();
    EXPECT_EQ(in->Form, c.form);
    EXPECT_EQ(in->Objects, c.objects);
    EXPECT_EQ(in->Skipped, c.skipped);
    EXPECT_EQ(in->Notes, c.notes);
  }
}

TEST(DerInputRead, RefusesWhatItCannotRead) {
  const std::string b64 = Base64Of(kObject);
  // Near misses that must not be read. "hello world" has a blank, so it does not even look like
  // base64, while "hello" does but cannot decode, since five characters leave one over; hence the
  // two different sentences. A blank inside otherwise good base64 is refused as well, as are
  // single quotes and a line break ahead of raw DER. With several skipped blocks the sentence
  // lists each one, repeats included, but points to the certificate tool once and offers no tool
  // for the private key.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "The input is empty - give it a certificate request in PEM, base64 or DER."},
      {" \n\t\"  \"\n", "The input is empty - give it a certificate request in PEM, base64 or DER."},
      {"hello world",
       "The input is not a certificate request: it has no PEM block (-----BEGIN CERTIFICATE REQUEST-----), it is "
       "not base64 and it is not DER."},
      {"'" + b64 + "'",
       "The input is not a certificate request: it has no PEM block (-----BEGIN CERTIFICATE REQUEST-----), it is "
       "not base64 and it is not DER."},
      {"MAMC AQc=",
       "The input is not a certificate request: it has no PEM block (-----BEGIN CERTIFICATE REQUEST-----), it is "
       "not base64 and it is not DER."},
      {"\n" + std::string(kObject.begin(), kObject.end()),
       "The input is not a certificate request: it has no PEM block (-----BEGIN CERTIFICATE REQUEST-----), it is "
       "not base64 and it is not DER."},
      {"hello",
       "The input has no PEM block (-----BEGIN CERTIFICATE REQUEST-----) and does not decode as base64."},
      {Block("CERTIFICATE", kObject),
       "The input holds no certificate request - its PEM block is a certificate. vantrel tool cert reads a "
       "certificate."},
      {Block("CERTIFICATE", kObject) + Block("RSA PRIVATE KEY", kOther) + Block("TRUSTED CERTIFICATE", kObject),
       "The input holds no certificate request - its PEM blocks are a certificate, a private key and a "
       "certificate. vantrel tool cert reads a certificate."},
      {Truncated("CERTIFICATE REQUEST") + Truncated("CERTIFICATE REQUEST"),
       "The input has 2 blocks that start like PEM, and none could be read: an END line is missing or the "
       "base64 inside is broken."},
      // PEM is never unquoted: a BEGIN line after a quote is no BEGIN line.
      {"\"" + Block("CERTIFICATE REQUEST", kObject) + "\"",
       "The input has 1 block that starts like PEM, and none could be read: an END line is missing or the "
       "base64 inside is broken."},
  };
  for (const auto& [raw, reason] : cases) {
    SCOPED_TRACE(raw);
    EXPECT_EQ(ReasonOf(Read(Requests(), raw)), reason);
  }
}

TEST(DerInputRead, CertificateToolPointsToTheRequestTool) {
  // This Reads takes no block at all, so both blocks end up in the refusal. Only the request has a
  // tool to point to; the revocation list is named without one.
  Kind certificates{.Thing = "certificate", .Header = "-----BEGIN CERTIFICATE-----",
                    .Reads = [](int, const certfacts::PEMBlock&) { return std::optional<Taken>(); }};
  EXPECT_EQ(ReasonOf(Read(certificates, Block("CERTIFICATE REQUEST", kObject) + Block("X509 CRL", kObject))),
            "The input holds no certificate - its PEM blocks are a certificate request (CSR) and a revocation "
            "list (CRL). vantrel tool csr reads a certificate request (CSR).");
}

TEST(DerInputRead, BareHookAnswersFirst) {
  Kind kind = Requests();
  // The three outcomes of a hook: nothing passes the text on, an error becomes the result as it
  // is, and an Input is returned with its own form word.
  kind.Bare = [](std::string_view text) -> std::optional<base::Result<Input>> {
    if (!text.starts_with("[")) return std::nullopt;
    if (text == "[]") return base::Result<Input>(base::Fail(Refuse("empty array")));
    return Input{.Form = "x5c", .Objects = {Bytes{1}}, .Notes = {"own note"}};
  };
  // The hook tests for a leading "[", so this passes only if the quotes and the blanks inside them
  // are gone before the hook is called. The reader's note then comes ahead of the hook's own.
  auto in = Read(kind, "\" [1] \"");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Form, "x5c");
  EXPECT_THAT(in->Notes, ElementsAre("Took off the quotes around the input.", "own note"));
  EXPECT_EQ(ReasonOf(Read(kind, "[]")), "empty array");
  // The hook declines this text, so the usual base64 step still has to run after it.
  EXPECT_EQ(Read(kind, "MAMCAQc=")->Form, "base64");
}

TEST(DerInputBase64, TriesEachAlphabetStrictly) {
  // "+/8" holds the values 62, 63 and 60, which is 18 bits: fb, ff and two zero bits left over. In
  // "QR==" the values 16 and 17 leave the bits 0001 after the first byte, so strict decoding
  // fails. Empty text decodes to empty bytes, not to nothing, so a caller must test for emptiness
  // itself.
  const std::vector<std::pair<std::string, std::optional<Bytes>>> cases{
      {"+/8=", Bytes{0xfb, 0xff}},
      {"+/8", Bytes{0xfb, 0xff}},
      {"-_8=", Bytes{0xfb, 0xff}},
      {"-_8", Bytes{0xfb, 0xff}},
      {" +/\t8\r\n= ", Bytes{0xfb, 0xff}},
      {"+_8=", std::nullopt},  // the two alphabets mixed
      {"QR==", std::nullopt},  // bits left over that are not zero
      {"hello", std::nullopt},
      {"", Bytes{}},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DecodeBase64(text), want);
  }
  EXPECT_TRUE(IsBase64("AZaz09+/-_=\r\n"));
  // IsBase64 is narrower than DecodeBase64, which drops blanks and tabs: here both make the answer
  // false, and only line breaks are let through.
  EXPECT_FALSE(IsBase64("ab cd"));
  EXPECT_FALSE(IsBase64("ab\tcd"));
}

TEST(DerInputUnquote, TakesOffOnePairOfDoubleQuotes) {
  EXPECT_EQ(Unquote("\" a \"").text, "a");
  // Only the outer pair goes; the inner quotes stay part of the text.
  EXPECT_EQ(Unquote("\"\"a\"\"").text, "\"a\"");
  EXPECT_EQ(Unquote("'a'").text, "'a'");
  // A lone quote is no pair, so nothing is taken off and the note stays empty.
  EXPECT_EQ(Unquote("\"").note, "");
}

TEST(DerInputWords, KindsToolsAndThePrivateKeyCheck) {
  // Matched by its ending, so the words before "PRIVATE KEY" do not matter. The lower-case
  // "certificate" below shows that types are compared with case.
  EXPECT_EQ(KindOf("ENCRYPTED PRIVATE KEY"), "a private key");
  EXPECT_EQ(KindOf("EC PARAMETERS"), "key parameters");
  EXPECT_EQ(KindOf("certificate"), "a block of a kind this tool does not read");
  EXPECT_EQ(ReadBy("X509 CERTIFICATE"), "cert");
  EXPECT_EQ(ReadBy("NEW CERTIFICATE REQUEST"), "csr");
  EXPECT_EQ(ReadBy("PKCS7"), "");

  EXPECT_FALSE(PrivateKeyCheck({{1, "CERTIFICATE"}}));
  // The number in the sentence is the Block stored in the entry, not its place in the list, and
  // the certificate beside it is left out.
  auto one = PrivateKeyCheck({{1, "CERTIFICATE"}, {2, "EC PRIVATE KEY"}});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->ID, "private_key");
  EXPECT_EQ(one->Status, core::status::Status::Warn);
  EXPECT_EQ(one->Summary,
            "Block 2 of the input is a private key. It was not read and is not shown here - a private key "
            "belongs on the machine that uses it, and a file that carries one should not be handed around.");
  // Blocks 1, 3 and 4 leave a gap on purpose: a summary that counted entries would say 1, 2 and 3.
  // Several keys still give one check, with the wording changed to the plural.
  auto three = PrivateKeyCheck({{1, "PRIVATE KEY"}, {3, "RSA PRIVATE KEY"}, {4, "PRIVATE KEY"}});
  ASSERT_TRUE(three);
  EXPECT_TRUE(three->Summary.starts_with("Blocks 1, 3 and 4 of the input are each a private key. It was not read"));
}

}  // namespace
}  // namespace vantrel::tool::derinput
