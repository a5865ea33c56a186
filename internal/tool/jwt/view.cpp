/*
 * Turns a decoded token into two outputs: DataOf builds a JSON record and ViewOf builds the blocks
 * of a page. Both only read the Decoded they are given, and neither calls the other. ViewOf also
 * takes finished checks and copies their statuses onto the time rows, so the checks must be made
 * first. Where a value cannot be given, the record holds null and the page says why in words or
 * leaves the row out.
 */
#include <fmt/format.h>

#include "internal/base/utf8.hpp"
#include "internal/tool/jsontext/writer.hpp"
#include "internal/tool/jwt/token.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::jwt {
namespace {

using core::status::Status;
using jsontext::Value;

// The name is compared exactly, so "header" and "payload" in DataOf must be spelled as they are in
// Duplicate::in.
bool hasDuplicateIn(const Decoded& d, std::string_view in) {
  for (const Duplicate& dup : d.duplicates) {
    if (dup.in == in) return true;
  }
  return false;
}

// The record has the keys iat, nbf and exp in that order whatever the token holds. A claim that is
// absent or is not a time stays null, and if one claim occurs twice among the good moments the
// later one wins.
Value timesOf(const std::vector<Moment>& times) {
  Value record = Value::Object();
  for (const char* claim : {"iat", "nbf", "exp"}) {
    Value v = Value::Null();
    for (const Moment& m : times) {
      if (m.claim == claim && m.ok) v = Value::String(base::FormatRFC3339(m.at.UTC(), true));
    }
    record.Add(claim, std::move(v));
  }
  return record;
}

std::string formWords(const Decoded& d) {
  // Encryption is tested before alg because a JWE header carries an alg too, there naming how the
  // key is managed.
  if (d.tok.encrypted) return "Encrypted (JWE), 5 parts";
  auto alg = StringMember(d.header, "alg");
  // Lower-casing first makes "None" and "NONE" read as unsigned as well.
  if (alg && base::AsciiLower(*alg) == "none") return "Unsigned (alg none), 3 parts";
  return "Signed (JWS), 3 parts";
}

// A string is shown without its JSON quotes, so a kid of "a1" reads a1. Other kinds are shown as
// compact JSON, or as nothing if they cannot be written.
std::string memberWords(const Value& v) {
  if (v.Kind == jsontext::Kind::String) return v.Text;
  return jsontext::Compact(v).value_or("");
}

spec::Block tokenBlock(const Decoded& d) {
  spec::Block b{.Kind = spec::BlockKind::Fields, .Title = "Token"};
  b.Fields.push_back({"Form", formWords(d)});
  static const std::pair<const char*, const char*> kMembers[] = {{"alg", "Algorithm"},
                                                                 {"enc", "Encryption"},
                                                                 {"typ", "Type"},
                                                                 {"cty", "Content type"},
                                                                 {"kid", "Key ID"}};
  // Rows follow the order of the table, and a member the header lacks gets no row.
  for (const auto& [member, label] : kMembers) {
    if (const Value* v = d.header.Get(member)) b.Fields.push_back({label, memberWords(*v)});
  }
  // A JWE has no signature part, so the row is left out rather than shown as "none". For a JWS
  // only the size is given, since nothing here verifies the signature.
  if (!d.tok.encrypted) {
    b.Fields.push_back(
        {"Signature", d.signature.empty()
                          ? "none"
                          : prose::Plural(static_cast<std::int64_t>(d.signature.size()), "byte") +
                                ", not checked"});
  }
  b.Fields.push_back(
      {"Length", prose::Plural(static_cast<std::int64_t>(d.tok.length), "character")});
  return b;
}

// The first check with the id decides; if there is none, the row gets a default Status.
Status statusOf(const std::vector<spec::Check>& checks, std::string_view id) {
  for (const spec::Check& c : checks) {
    if (c.ID == id) return c.Status;
  }
  return Status{};
}

spec::Block timesBlock(const Decoded& d, const std::vector<spec::Check>& checks) {
  spec::Block b{.Kind = spec::BlockKind::Fields, .Title = "Times"};
  for (const Moment& m : d.times) {
    const std::string label = fmt::format("{} ({})", m.label, m.claim);
    // A claim that is not a time still gets a row, with a warning, and skips the clock and
    // distance, which need a usable m.at.
    if (!m.ok) {
      b.Fields.push_back({label, "not a time", "", Status::Warn});
      continue;
    }
    // These ids must match those of the checks, or statusOf falls back to its default. Claims
    // other than exp and nbf are looked up as issued_at.
    const char* check = m.claim == "exp" ? "expiry" : m.claim == "nbf" ? "not_before" : "issued_at";
    b.Fields.push_back(
        {label, prose::Clock(m.at), prose::Distance(d.now, m.at), statusOf(checks, check)});
  }
  return b;
}

spec::Block code(std::string title, std::string language, std::string body) {
  return {.Kind = spec::BlockKind::Code,
          .Title = std::move(title),
          .Language = std::move(language),
          .Body = std::move(body)};
}

spec::Block text(std::string body) {
  return {.Kind = spec::BlockKind::Text, .Title = "Payload", .Body = std::move(body)};
}

// The order of the tests matters: an encrypted or detached payload has no content to show, so both
// are settled before the claims or the bytes are looked at.
spec::Block payloadBlock(const Decoded& d) {
  const Payload& p = d.payload;
  if (p.encrypted) {
    return text("Encrypted - reading it needs the recipient's key, which this tool does not take.");
  }
  if (p.detached) {
    return text(
        "Detached - it travels apart from the token and is not part of it (RFC 7515 appendix F).");
  }
  // Claims are printed again from the parsed value, so the spacing on the page may differ from the
  // token's own.
  if (p.isClaims) return code("Payload", "json", jsontext::Indent(p.claims).value_or(""));
  if (!base::ValidUTF8(p.bytes)) {
    return text(fmt::format("{} that are not UTF-8 text, so they are not shown.",
                            prose::Plural(static_cast<std::int64_t>(p.bytes.size()), "byte")));
  }
  if (p.nested) return code("Payload - another token (cty JWT)", "text", p.bytes);
  return code("Payload", "text", p.bytes);
}

}  // namespace

Value DataOf(const Decoded& d) {
  Value data = Value::Object();
  data.Add("form", Value::String(d.tok.encrypted ? "jwe" : "jws"));
  // A header with a repeated member is recorded as null, because one value per name would hide the
  // repeat. The payload is treated alike on its own, so a repeat in one does not blank the other.
  data.Add("header", hasDuplicateIn(d, "header") ? Value::Null() : d.header);
  data.Add("payload",
           d.payload.isClaims && !hasDuplicateIn(d, "payload") ? d.payload.claims : Value::Null());
  // Null keeps a payload that is not readable here apart from one that is present and empty, which
  // is recorded as 0.
  data.Add("payload_bytes", d.payload.encrypted || d.payload.detached
                                ? Value::Null()
                                : Value::Uint(d.payload.bytes.size()));
  data.Add("signature_bytes", d.tok.encrypted ? Value::Null() : Value::Uint(d.signature.size()));
  data.Add("times", timesOf(d.times));
  return data;
}

std::vector<spec::Block> ViewOf(const Decoded& d, const std::vector<spec::Check>& sorted) {
  std::vector<spec::Block> view{tokenBlock(d)};
  // Token comes first, then Times when the token has any, then Header and Payload.
  if (!d.times.empty()) view.push_back(timesBlock(d, sorted));
  view.push_back(code("Header", "json", jsontext::Indent(d.header).value_or("")));
  view.push_back(payloadBlock(d));
  return view;
}

}  // namespace vantrel::tool::jwt
