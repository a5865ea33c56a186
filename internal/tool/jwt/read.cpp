/*
 * Drives the reading of a token from raw text to outcome. Decode prepares the text and passes one
 * Decoded by reference through the readers, which fill it step by step until OutcomeOf takes it
 * over. The header has to be read first, since the way the payload is read depends on its b64 and
 * cty. A returned error ends the reading with a refusal, while a flaw that can be read past
 * becomes a check in d.checks.
 */
#include <fmt/format.h>

#include "internal/base/utf8.hpp"
#include "internal/tool/jwt/jwt.hpp"
#include "internal/tool/jwt/token.hpp"

namespace vantrel::tool::jwt {
namespace {

using core::status::Status;

void addDuplicates(Decoded& d, const std::string& in,
                   const std::vector<jsontext::Duplicate>& dups) {
  for (const jsontext::Duplicate& dup : dups) d.duplicates.push_back({in, dup});
}

base::Error readHeader(Decoded& d) {
  auto bytes = DecodePart(d.tok, 0);
  if (!bytes) return bytes.error();
  auto parsed = jsontext::Parse(*bytes);
  if (!parsed) return Refuse(fmt::format("has a header (part 1) that {}", parsed.error()));
  if (parsed->Value.Kind != jsontext::Kind::Object) {
    return Refuse("has a header (part 1) that is JSON but not an object");
  }
  d.header = std::move(parsed->Value);
  addDuplicates(d, "header", parsed->Duplicates);
  return {};
}

// Unlike a bad header, a payload that is not a JSON object does not stop the reading. isClaims
// then stays false, which keeps the time claims from being read or checked. A detached payload has
// nothing to parse and gets no warning.
void readClaims(Decoded& d) {
  if (d.payload.detached) return;
  auto parsed = jsontext::Parse(d.payload.bytes);
  if (!parsed || parsed->Value.Kind != jsontext::Kind::Object) {
    d.checks.push_back(
        {"claims", Status::Warn,
         "The payload is not a JSON object, so this is a signed message but not a JWT (RFC 7519 section 7.2) - it is shown as it is, and no claim in it is read."});
    return;
  }
  d.payload.claims = std::move(parsed->Value);
  d.payload.isClaims = true;
  addDuplicates(d, "payload", parsed->Duplicates);
}

// A "crit" that is missing or not an array counts as not naming b64, and items that are not
// strings are passed over.
bool critNamesB64(const jsontext::Value& header) {
  const jsontext::Value* crit = header.Get("crit");
  if (crit == nullptr || crit->Kind != jsontext::Kind::Array) return false;
  for (const jsontext::Value& item : crit->Items) {
    if (item.Kind == jsontext::Kind::String && item.Text == "b64") return true;
  }
  return false;
}

base::Error readPayload(Decoded& d) {
  const std::string& part = d.tok.parts[1];
  const jsontext::Value* b64 = d.header.Get("b64");
  // Only the JSON boolean false switches base64 off; the string "false" or a missing member leaves
  // the payload encoded.
  if (b64 != nullptr && b64->Kind == jsontext::Kind::Boolean && b64->Text == "false") {
    d.payload.unencoded = true;
    if (!critNamesB64(d.header)) {
      d.checks.push_back(
          {"unencoded", Status::Warn,
           "The header says \"b64\": false and its \"crit\" does not name b64, so a library that does not know b64 reads the payload as base64 and gets something else (RFC 7797 section 6)."});
    }
    d.payload.detached = part.empty();
    // The part's characters are the payload itself, so "abc" stays three bytes. DecodePart is not
    // called, and no encoding issue can arise for this part.
    d.payload.bytes = part;
    readClaims(d);
    return {};
  }
  if (part.empty()) {
    d.payload.detached = true;  // RFC 7515 appendix F
    return {};
  }
  auto bytes = DecodePart(d.tok, 1);
  if (!bytes) return bytes.error();
  d.payload.bytes = std::move(*bytes);
  auto cty = StringMember(d.header, "cty");
  // A nested token is not JSON, so readClaims is skipped; it would add the warning about a payload
  // that is no JSON object.
  if (cty && base::AsciiLower(*cty) == "jwt") {
    d.payload.nested = true;
  } else {
    readClaims(d);
  }
  return {};
}

base::Error readSigned(Decoded& d) {
  if (base::Error err = readPayload(d)) return err;
  auto signature = DecodePart(d.tok, 2);
  if (!signature) return signature.error();
  d.signature = std::move(*signature);
  // Runs after header, payload and signature are stored, because it is given the whole Decoded and
  // also covers the signature's shape.
  for (spec::Check& c : AlgorithmChecks(d)) d.checks.push_back(std::move(c));
  if (d.payload.isClaims) d.times = ReadTimes(d.payload.claims);
  return {};
}

base::Error readEncrypted(Decoded& d) {
  // Decoded only to test them; nothing in them can be read without the key.
  for (std::size_t i = 1; i < 5; ++i) {
    if (auto part = DecodePart(d.tok, i); !part) return part.error();
  }
  d.payload.encrypted = true;
  d.checks.push_back({"encrypted", Status::Unknown,
                      "The payload is encrypted (JWE) - reading it needs the recipient's key, which this tool does not take."});
  // A missing enc, or one that is not a string, is a failed check and not a refusal, so the rest
  // of the token is still shown.
  if (!StringMember(d.header, "enc")) {
    d.checks.push_back({"algorithm", Status::Fail,
                        "The header names no content encryption (enc), which a JWE has to (RFC 7516 section 4.1.2)."});
  }
  return {};
}

}  // namespace

std::optional<std::string> StringMember(const jsontext::Value& object, std::string_view name) {
  const jsontext::Value* v = object.Get(name);
  if (v == nullptr || v->Kind != jsontext::Kind::String) return std::nullopt;
  return v->Text;
}

base::Result<spec::Outcome> Decode(std::string_view raw, const base::Instant& now) {
  auto tok = Prepare(raw);
  if (!tok) return base::Fail(tok.error());
  Decoded d{.tok = std::move(*tok), .now = now};
  if (base::Error err = readHeader(d)) return base::Fail(err);
  // The branch rests on the number of parts alone, which Prepare has limited to three or five.
  // Both readers can therefore index the parts without testing.
  if (base::Error err = d.tok.encrypted ? readEncrypted(d) : readSigned(d)) return base::Fail(err);
  return OutcomeOf(std::move(d));
}

}  // namespace vantrel::tool::jwt
