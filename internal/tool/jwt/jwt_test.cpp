#include "internal/tool/jwt/jwt.hpp"

#include <gtest/gtest.h>

#include "internal/tool/jsontext/writer.hpp"
#include "internal/tool/jwt/token.hpp"

namespace vantrel::tool::jwt {
namespace {

using core::status::Status;

// base64url without padding, as a token carries its parts.
std::string b64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const auto v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16 |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                              static_cast<unsigned char>(bytes[i + 2]));
    for (int s : {18, 12, 6, 0}) out += kDigits[v >> s & 63];
  }
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    if (rest == 2) out += kDigits[v >> 6 & 63];
  }
  return out;
}

std::string token(std::string_view header, std::string_view payload, std::string_view signature) {
  return b64(header) + "." + b64(payload) + "." + b64(signature);
}

const base::Instant kNow = base::Instant::FromUnix(1'800'000'000);

spec::Outcome decoded(const std::string& raw) {
  auto out = Decode(raw, kNow);
  EXPECT_TRUE(out) << out.error().Message();
  return out ? *out : spec::Outcome{};
}

std::string refusal(const std::string& raw) {
  auto out = Decode(raw, kNow);
  if (out) return "<read>";
  const auto* r = base::As<spec::Refusal>(out.error());
  return r ? r->Reason : "<not a refusal: " + out.error().Message() + ">";
}

const spec::Check* check(const spec::Outcome& out, std::string_view id) {
  for (const spec::Check& c : out.Checks) {
    if (c.ID == id) return &c;
  }
  return nullptr;
}

std::string data(const spec::Outcome& out) { return jsontext::Compact(*out.Data).value_or("?"); }

const std::string kHS = R"({"alg":"HS256","typ":"JWT"})";
const std::string kSig32(32, '\x11');

TEST(TokenReading, Refusals) {
  const std::string header = b64(kHS);
  const struct {
    std::string raw;
    std::string want;
  } cases[] = {
      {"", "the token is empty - there is nothing to decode"},
      {" \n\t ", "the token is empty - there is nothing to decode"},
      {"Authorization: \t ", "the token is empty - there is nothing to decode"},
      {"a.b.c.d",
       "the token has 4 part(s) separated by dots - a signed token has 3 (RFC 7515 section 7.1) "
       "and an encrypted one 5 (RFC 7516 section 9)"},
      {"abc",
       "the token has 1 part(s) separated by dots - a signed token has 3 (RFC 7515 section "
       "7.1) and an encrypted one 5 (RFC 7516 section 9)"},
      {"ey=J.e30.", "the token has '=' inside part 1 - padding can only end a part"},
      {header + ".abcde." + b64(kSig32),
       "the token has part 2 that is not base64url (it stops at character 5)"},
      {header + ".e30.ab+c_d",
       "the token mixes the URL-safe alphabet with the one of standard base64 in part 3 - no "
       "base64 reads both"},
      {"\" " + header + ".e30.\"",
       "the token has a space or a line break at byte 1 - a token has none (RFC 7515 section 2)"},
      {"eyJ\r\nhbGc.e30.",
       "the token has a space or a line break at byte 4 - a token has none (RFC 7515 section 2)"},
      {"eyJ$.e30.",
       "the token has a byte at position 4 that no token has - only letters, digits, - and _, "
       "with dots between the parts"},
      {b64("[1]") + ".e30.", "the token has a header (part 1) that is JSON but not an object"},
      {b64("{\"alg\"") + ".e30.",
       "the token has a header (part 1) that ends before its JSON value does at byte 6"},
      // Parts are decoded header, payload, signature: the first fault speaks.
      {header + ".a.b", "the token has part 2 that is not base64url (it stops at character 1)"},
      {header + ".e30.b", "the token has part 3 that is not base64url (it stops at character 1)"},
      {header + ".e30.e30.e30.abcde",
       "the token has part 5 that is not base64url (it stops at character 5)"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.raw), c.want) << c.raw;
}

TEST(TokenReading, WhatIsAroundTheTokenIsTakenOffWithNotes) {
  const std::string tok = token(kHS, "{}", kSig32);
  const struct {
    std::string raw;
    std::vector<std::string> notes;
  } cases[] = {
      {"Authorization: Bearer " + tok + "\n",
       {"Took off \"Authorization:\" in front of the token.",
        "Took off \"Bearer\" in front of the token."}},
      {"  BEARER\t" + tok, {"Took off \"Bearer\" in front of the token."}},
      {"'" + tok + "'", {"Took off the quotes around the token."}},
      {"authorization:\"" + tok + "\"",
       {"Took off \"Authorization:\" in front of the token.",
        "Took off the quotes around the token."}},
      {tok, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.raw).Notes, c.notes) << c.raw;
  // "Bearer" glued to the token is part of it, and the dots then count.
  EXPECT_EQ(refusal("Bearer." + tok),
            "the token has 4 part(s) separated by dots - a signed token has 3 (RFC 7515 section "
            "7.1) and an encrypted one 5 (RFC 7516 section 9)");
}

TEST(TokenReading, LenientPartsAreReadAndNamed) {
  // A payload whose base64url has an "_", written with "/" instead.
  std::string payload, encoded;
  for (std::string pad; encoded.find('_') == std::string::npos; pad += "x") {
    payload = R"({"a":")" + pad + R"(???"})";
    encoded = b64(payload);
  }
  std::string standard = encoded;
  std::replace(standard.begin(), standard.end(), '_', '/');
  const std::string header = b64(R"({"alg":"HS256","x":12})");
  const std::string padded = header + "==";
  auto out = decoded(padded + "." + standard + "." + b64(kSig32));
  const spec::Check* encoding = check(out, "encoding");
  ASSERT_NE(encoding, nullptr);
  EXPECT_EQ(encoding->Status, Status::Warn);
  EXPECT_EQ(encoding->Summary,
            "The token has part 1 that is padded with =, and has part 2 that uses + or / of "
            "standard base64. A JWS is base64url without padding (RFC 7515 section 2), so a strict "
            "library refuses this token and a lenient one reads it.");
  EXPECT_NE(data(out).find(R"("payload":{"a":)"), std::string::npos);

  // "e31" is "{}" with a stray bit below its last byte.
  auto loose = decoded(b64(kHS) + ".e31." + b64(kSig32));
  EXPECT_EQ(check(loose, "encoding")->Summary.substr(0, 64),
            "The token has part 2 that ends in bits that should be zero. A JW");
}

struct AlgorithmCase {
  std::string header;
  std::string signature;
  std::vector<std::pair<std::string, std::string>> want;  // id and summary, in order
};

TEST(TokenChecks, AlgorithmAndSignatureShape) {
  std::string der71 = "\x30\x45\x02" + std::string(68, '\x01');
  std::string notDer = "\x30\x44\x02" + std::string(68, '\x01');
  std::string der139 = std::string("\x30\x81\x88\x02", 4) + std::string(135, '\x01');
  const std::string none =
      "alg is none: the token is not signed, so anyone can write one like it, and a library must "
      "not accept it unless it was set up to (RFC 7518 section 3.6).";
  const std::string unknown =
      "Not checked: checking the signature needs the issuer's key, which this tool does not take.";
  const AlgorithmCase cases[] = {
      {R"({"alg":"None"})",
       "",
       {{"algorithm", none + " It is written \"None\", which a library comparing case by case does "
                             "not take for none."}}},
      {R"({"alg":"none"})",
       kSig32,
       {{"algorithm", none + " It also carries a signature of 32 bytes, where an unsigned token "
                             "must carry none."}}},
      {R"({"alg":"HS256"})",
       "",
       {{"signature",
         "alg is \"HS256\" but the signature is empty, so the token was cut short or stripped of "
         "its signature."}}},
      {R"({"alg":"HS256"})",
       std::string(31, 'x'),
       {{"signature_shape",
         "The signature is 31 bytes, and HS256 makes 32, so a library refuses it."},
        {"signature", unknown}}},
      {R"({"alg":"ES256"})",
       der71,
       {{"signature_shape",
         "The signature is ASN.1 DER (71 bytes), the way ECDSA is written outside JOSE, but a JWS "
         "carries R and S side by side - 64 bytes for ES256 (RFC 7518 section 3.4) - so a library "
         "refuses it."},
        {"signature", unknown}}},
      {R"({"alg":"ES256"})",
       notDer,
       {{"signature_shape",
         "The signature is 71 bytes, and ES256 makes 64, so a library refuses it."},
        {"signature", unknown}}},
      {R"({"alg":"ES512"})",
       der139,
       {{"signature_shape",
         "The signature is ASN.1 DER (139 bytes), the way ECDSA is written outside JOSE, but a JWS "
         "carries R and S side by side - 132 bytes for ES512 (RFC 7518 section 3.4) - so a library "
         "refuses it."},
        {"signature", unknown}}},
      {R"({"alg":"RS256"})",
       std::string(128, 'x'),
       {{"signature_shape",
         "The signature is 128 bytes, so the RSA key is about 1024 bits, and RFC 7518 section 3.3 "
         "requires 2048 or more."},
        {"signature", unknown}}},
      {R"({"alg":"RS256"})", std::string(256, 'x'), {{"signature", unknown}}},
      {R"({"alg":"rs256"})", std::string(128, 'x'), {{"signature", unknown}}},
      {R"({"alg":"EdDSA"})", std::string(64, 'x'), {{"signature", unknown}}},
      {R"({"alg":"EdDSA"})", std::string(114, 'x'), {{"signature", unknown}}},
      {R"({"alg":"EdDSA"})",
       std::string(65, 'x'),
       {{"signature_shape",
         "The signature is 65 bytes, and EdDSA makes 64 with Ed25519 and 114 with Ed448 (RFC "
         "8032), so a library refuses it."},
        {"signature", unknown}}},
      {R"({"typ":"JWT"})",
       kSig32,
       {{"algorithm",
         "The header names no algorithm (alg), which a JWS has to (RFC 7515 section 4.1.1), so no "
         "library can check this token."}}},
      {R"({"alg":256})",
       kSig32,
       {{"algorithm",
         "The header names no algorithm (alg), which a JWS has to (RFC 7515 section 4.1.1), so no "
         "library can check this token."}}},
  };
  for (const AlgorithmCase& c : cases) {
    // A payload without claims keeps the time checks out of the way.
    auto out = decoded(token(c.header, "hello", c.signature));
    std::vector<std::pair<std::string, std::string>> got;
    for (const spec::Check& k : out.Checks) {
      if (k.ID == "algorithm" || k.ID.starts_with("signature")) got.emplace_back(k.ID, k.Summary);
    }
    EXPECT_EQ(got, c.want) << c.header << " " << c.signature.size();
  }
}

TEST(TokenChecks, TimesAgainstTheEvaluationTime) {
  const std::int64_t now = kNow.Unix();
  auto claims = [](const std::string& members) { return "{" + members + "}"; };
  const struct {
    std::string claims;
    std::vector<std::pair<std::string, Status>> want;  // every time check, sorted
    std::string summary;                               // of the first
  } cases[] = {
      {claims(""),
       {{"expiry", Status::Warn}},
       "The token has no expiry (exp), so nothing in it stops it being accepted for ever."},
      {claims(fmt::format(R"("exp":{})", now)),
       {{"expiry", Status::Fail}},
       "Expired 0 seconds ago, at 2027-01-15 08:00:00 UTC - from that moment on it must not be "
       "accepted (RFC 7519 section 4.1.4)."},
      {claims(fmt::format(R"("exp":{}.5)", now + 1)),
       {{"expiry", Status::Pass}},
       "Valid for 1 second more, until 2027-01-15 08:00:01 UTC."},
      {claims(fmt::format(R"("exp":"{}")", now + 100)),
       {{"times", Status::Warn}},
       "exp: not a number of seconds since 1970 between the years 1 and 9999 (RFC 7519 section "
       "2), so not read as a time."},
      {claims(R"("iat":-62135596801,"nbf":253402300800,"exp":253402300799)"),
       {{"times", Status::Warn}, {"expiry", Status::Pass}},
       "iat and nbf: not a number of seconds since 1970 between the years 1 and 9999 (RFC 7519 "
       "section 2), so not read as a time."},
      {claims(fmt::format(R"("nbf":{},"exp":{})", now + 7200, now + 3600)),
       {{"not_before", Status::Fail}, {"time_order", Status::Warn}, {"expiry", Status::Pass}},
       "Not valid yet - for 2 hours more, until 2027-01-15 10:00:00 UTC (RFC 7519 section 4.1.5)."},
      {claims(fmt::format(R"("iat":{},"nbf":{},"exp":{})", now - 50, now - 100, now - 100)),
       {{"expiry", Status::Fail}, {"time_order", Status::Warn}, {"not_before", Status::Pass}},
       ""},
      {claims(fmt::format(R"("iat":{},"exp":{})", now + 60, now + 60)),
       {{"issued_at", Status::Warn}, {"time_order", Status::Warn}, {"expiry", Status::Pass}},
       "Issued 60 seconds from now, at 2027-01-15 08:01:00 UTC - the clock of whoever issued it, "
       "or "
       "of this machine, is wrong."},
      {claims(R"("iat":1e-400,"exp":-62135596800)"),
       {{"expiry", Status::Fail}, {"time_order", Status::Warn}},
       ""},
  };
  const std::set<std::string> timeIDs{"expiry", "not_before", "issued_at", "time_order", "times"};
  for (const auto& c : cases) {
    auto out = decoded(token(kHS, c.claims, kSig32));
    std::vector<std::pair<std::string, Status>> got;
    std::string first;
    for (const spec::Check& k : out.Checks) {
      if (!timeIDs.contains(k.ID)) continue;
      if (got.empty()) first = k.Summary;
      got.emplace_back(k.ID, k.Status);
    }
    EXPECT_EQ(got, c.want) << c.claims;
    if (!c.summary.empty()) {
      EXPECT_EQ(first, c.summary) << c.claims;
    }
  }
}

TEST(TokenChecks, TimeOrderNamesNbfBeforeIat) {
  const std::int64_t now = kNow.Unix();
  auto out = decoded(token(
      kHS, fmt::format(R"({{"iat":{},"nbf":{},"exp":{}}})", now + 10, now - 10, now - 10), kSig32));
  EXPECT_EQ(check(out, "time_order")->Summary,
            "It expires (2027-01-15 07:59:50 UTC) no later than its nbf (2027-01-15 07:59:50 UTC), "
            "so there was never a moment it could be accepted.");
  // nbf before exp, which is not after iat: iat is named.
  out = decoded(token(
      kHS, fmt::format(R"({{"iat":{},"nbf":{},"exp":{}}})", now + 20, now - 10, now + 20), kSig32));
  EXPECT_NE(check(out, "time_order")->Summary.find("its iat"), std::string::npos);
}

TEST(TokenChecks, NumericDates) {
  const struct {
    std::string text;
    std::optional<std::pair<std::int64_t, std::int32_t>> want;
  } cases[] = {
      {"0", std::pair{0, 0}},
      {"1e-400", std::pair{0, 0}},
      {"1.25", std::pair{1, 250'000'000}},
      {"-1.25", std::pair{-2, 750'000'000}},
      {"0.9999999999", std::pair{1, 0}},
      {"-62135596800", std::pair{-62135596800, 0}},
      {"253402300799", std::pair{253402300799, 0}},
      {"-62135596801", std::nullopt},
      {"253402300800", std::nullopt},
      {"1e400", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = NumericDate(c.text);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
    if (!got) continue;
    EXPECT_EQ(got->Unix(), c.want->first) << c.text;
    EXPECT_EQ(got->Nanos(), c.want->second) << c.text;
  }
}

TEST(TokenChecks, DuplicatesAreNamedFiveAtMost) {
  auto out = decoded(
      token(R"({"alg":"HS256","alg":"HS512"})",
            R"({"a":1,"a":2,"b":{"c":1,"c":2},"d":1,"d":1,"e":1,"e":1,"f":1,"f":1,"g":1,"g":1})",
            std::string(64, 'x')));
  EXPECT_EQ(check(out, "duplicate_names")->Summary,
            "Carried twice: \"alg\" in the header, \"a\" in the payload, \"c\" in the payload (at "
            "/b), \"d\" in the payload, \"e\" in the payload and 2 more. A library may refuse such "
            "a token or take the last one (RFC 7515 section 4, RFC 7519 section 4), so two "
            "libraries can read it differently.");
  // The later alg is the one judged: HS512 makes 64 bytes.
  EXPECT_EQ(check(out, "signature_shape"), nullptr);
  EXPECT_EQ(data(out).substr(0, 43), R"({"form":"jws","header":null,"payload":null,)");
}

TEST(TokenChecks, AllChecksAreSortedByStatusThenOrder) {
  const std::int64_t now = kNow.Unix();
  auto out = decoded(b64(R"({"alg":"none"})") + "=." +
                     b64(fmt::format(R"({{"exp":{},"iat":"x"}})", now + 1)) + "." + b64(kSig32));
  std::vector<std::string> ids;
  for (const spec::Check& c : out.Checks) ids.push_back(c.ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"algorithm", "times", "encoding", "expiry"}));

  // A payload written as it is: no claims, so no time checks.
  out = decoded(b64(R"({"alg":"HS256","b64":false})") + ".hello.");
  ids.clear();
  for (const spec::Check& c : out.Checks) ids.push_back(c.ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"signature", "claims", "unencoded"}));
}

TEST(TokenRecord, ASignedTokenWithClaims) {
  auto out = decoded(token(kHS, R"({"sub":"a","iat":1799999999.25,"n":1.50})", kSig32));
  EXPECT_EQ(data(out), R"({"form":"jws","header":{"alg":"HS256","typ":"JWT"},"payload":{"sub":"a",)"
                       R"("iat":1799999999.25,"n":1.50},"payload_bytes":40,"signature_bytes":32,)"
                       R"("times":{"iat":"2027-01-15T07:59:59.25Z","nbf":null,"exp":null}})");
  ASSERT_EQ(out.View.size(), 4u);
  const spec::Block& tok = out.View[0];
  std::vector<std::pair<std::string, std::string>> fields;
  for (const spec::Field& f : tok.Fields) fields.emplace_back(f.Label, f.Value);
  EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                        {"Form", "Signed (JWS), 3 parts"},
                        {"Algorithm", "HS256"},
                        {"Type", "JWT"},
                        {"Signature", "32 bytes, not checked"},
                        {"Length", "135 characters"}}));
  const spec::Block& times = out.View[1];
  EXPECT_EQ(times.Title, "Times");
  ASSERT_EQ(times.Fields.size(), 1u);
  EXPECT_EQ(times.Fields[0].Label, "Issued (iat)");
  EXPECT_EQ(times.Fields[0].Value, "2027-01-15 07:59:59 UTC");
  // Spans count whole seconds: 07:59:59 to 08:00:00.
  EXPECT_EQ(times.Fields[0].Note, "1 second ago");
  EXPECT_TRUE(times.Fields[0].Status.Empty());  // an iat in the past has no check
  EXPECT_EQ(out.View[2].Body, "{\n  \"alg\": \"HS256\",\n  \"typ\": \"JWT\"\n}");
  EXPECT_EQ(out.View[3].Language, "json");
}

TEST(TokenRecord, TimesFieldsCarryTheirChecksStatus) {
  const std::int64_t now = kNow.Unix();
  auto out = decoded(token(kHS, fmt::format(R"({{"exp":{},"nbf":"soon"}})", now - 86400), kSig32));
  const spec::Block& times = out.View[1];
  ASSERT_EQ(times.Fields.size(), 2u);
  EXPECT_EQ(times.Fields[0].Label, "Not before (nbf)");
  EXPECT_EQ(times.Fields[0].Value, "not a time");
  EXPECT_EQ(times.Fields[0].Status, Status::Warn);
  EXPECT_EQ(times.Fields[1].Status, Status::Fail);
  EXPECT_EQ(times.Fields[1].Note, "24 hours ago");
}

TEST(TokenRecord, PayloadsThatAreNotClaims) {
  const struct {
    std::string raw;
    std::string kind, title, language, body;
    std::string data;
  } cases[] = {
      {token(kHS, "hello", kSig32), "code", "Payload", "text", "hello",
       R"({"form":"jws","header":{"alg":"HS256","typ":"JWT"},"payload":null,"payload_bytes":5,"signature_bytes":32,"times":{"iat":null,"nbf":null,"exp":null}})"},
      {token(kHS, "\xff\xfe\xfd", kSig32), "text", "Payload", "",
       "3 bytes that are not UTF-8 text, so they are not shown.", ""},
      {b64(kHS) + ".." + b64(kSig32), "text", "Payload", "",
       "Detached - it travels apart from the token and is not part of it (RFC 7515 appendix F).",
       R"({"form":"jws","header":{"alg":"HS256","typ":"JWT"},"payload":null,"payload_bytes":null,"signature_bytes":32,"times":{"iat":null,"nbf":null,"exp":null}})"},
      {token(R"({"alg":"HS256","cty":"jwt"})", "a.b.c", kSig32), "code",
       "Payload - another token (cty JWT)", "text", "a.b.c", ""},
      {b64(R"({"alg":"RSA-OAEP","enc":"A256GCM"})") + ".AAAA.AAAA.AAAA.AAAA", "text", "Payload", "",
       "Encrypted - reading it needs the recipient's key, which this tool does not take.",
       R"({"form":"jwe","header":{"alg":"RSA-OAEP","enc":"A256GCM"},"payload":null,"payload_bytes":null,"signature_bytes":null,"times":{"iat":null,"nbf":null,"exp":null}})"},
  };
  for (const auto& c : cases) {
    auto out = decoded(c.raw);
    ASSERT_FALSE(out.View.empty());
    const spec::Block& payload = out.View.back();
    EXPECT_EQ(payload.Kind.String(), c.kind) << c.raw;
    EXPECT_EQ(payload.Title, c.title) << c.raw;
    EXPECT_EQ(payload.Language, c.language) << c.raw;
    EXPECT_EQ(payload.Body, c.body) << c.raw;
    if (!c.data.empty()) {
      EXPECT_EQ(data(out), c.data) << c.raw;
    }
    EXPECT_EQ(check(out, "expiry"), nullptr) << c.raw;
  }
}

TEST(TokenRecord, AnEncryptedToken) {
  auto out = decoded(b64(R"({"alg":"dir","enc":7})") + ".AAAA.AAAA.AAAA.AAAA");
  std::vector<std::string> ids;
  for (const spec::Check& c : out.Checks) ids.push_back(c.ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"algorithm", "encrypted"}));
  EXPECT_EQ(check(out, "encrypted")->Status, Status::Unknown);
  EXPECT_EQ(out.View[0].Fields[0].Value, "Encrypted (JWE), 5 parts");
  EXPECT_EQ(out.View[0].Fields[2].Value, "7");  // a number shown as its text
  EXPECT_EQ(out.View.size(), 3u);               // no times block
}

}  // namespace
}  // namespace vantrel::tool::jwt
