/*
 * Cleans pasted text, splits it at the dots and decodes single parts to bytes. Prepare comes first
 * and yields a Token of three or five parts, still in their encoded form. DecodePart is then
 * called for one part at a time; it tries the strict reading before the lenient one and notes in
 * tok.issues what leniency was needed, which later becomes the encoding check. Failures of both go
 * through Refuse, so they share one wording.
 */
#include <fmt/format.h>

#include "internal/base/base64.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/jwt/token.hpp"

namespace vantrel::tool::jwt {
namespace {

// The rest after `prefix`, compared without regard to ASCII case.
std::optional<std::string_view> cutPrefixFold(std::string_view text, std::string_view prefix) {
  // Only the text is lowered, so `prefix` has to be given in lower case.
  if (text.size() < prefix.size() || base::AsciiLower(text.substr(0, prefix.size())) != prefix) {
    return std::nullopt;
  }
  return text.substr(prefix.size());
}

// What pasting a header line around a token leaves, taken off with a note.
std::string unwrap(std::string_view raw, std::vector<std::string>& notes) {
  std::string_view text = base::TrimSpace(raw);
  // The order follows how a header line nests: name, scheme, quotes. Authorization: Bearer "a.b.c"
  // loses all three and leaves a.b.c with three notes.
  if (auto rest = cutPrefixFold(text, "authorization:")) {
    text = base::TrimSpace(*rest);
    notes.push_back("Took off \"Authorization:\" in front of the token.");
  }
  // The blank after the word is required, so a token that merely begins with these letters is kept
  // whole.
  if (auto rest = cutPrefixFold(text, "bearer");
      rest && !rest->empty() && ((*rest)[0] == ' ' || (*rest)[0] == '\t')) {
    text = base::TrimSpace(*rest);
    notes.push_back("Took off \"Bearer\" in front of the token.");
  }
  // Two characters are needed, or a lone quote would match itself and size() - 2 would wrap
  // around.
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
    text = text.substr(1, text.size() - 2);
    notes.push_back("Took off the quotes around the token.");
  }
  return std::string(text);
}

// "+", "/" and "=" are let through although base64url has none of them, so that DecodePart can
// read such a part leniently or refuse it with a more exact reason.
bool tokenByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '+' || c == '/' || c == '=';
}

base::Error checkCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (tokenByte(c)) continue;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      return Refuse(fmt::format(
          "has a space or a line break at byte {} - a token has none (RFC 7515 section 2)", i + 1));
    }
    return Refuse(fmt::format(
        "has a byte at position {} that no token has - only letters, digits, - and _, with dots between the parts",
        i + 1));
  }
  return {};
}

}  // namespace

base::Error Refuse(std::string words) { return spec::Refusal{"the token " + words}.Err(); }

base::Result<Token> Prepare(std::string_view raw) {
  Token tok;
  const std::string text = unwrap(raw, tok.notes);
  if (text.empty()) return base::Fail(Refuse("is empty - there is nothing to decode"));
  if (base::Error err = checkCharacters(text)) return base::Fail(err);
  std::size_t start = 0;
  for (std::size_t dot = text.find('.');; dot = text.find('.', start)) {
    // For the last part `dot` is npos and the huge count is cut to the rest of the text. Empty
    // parts are kept: "a.b." gives three, the last one empty.
    tok.parts.push_back(text.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (tok.parts.size() != 3 && tok.parts.size() != 5) {
    return base::Fail(Refuse(fmt::format(
        "has {} part(s) separated by dots - a signed token has 3 (RFC 7515 section 7.1) and an encrypted one 5 (RFC 7516 section 9)",
        tok.parts.size())));
  }
  tok.encrypted = tok.parts.size() == 5;
  tok.length = text.size();
  return tok;
}

// `index` must be below tok.parts.size(), as it is not checked here. The part itself stays
// unchanged in the token; only the issues grow.
base::Result<std::string> DecodePart(Token& tok, std::size_t index) {
  const int number = static_cast<int>(index) + 1;
  std::string_view part = tok.parts[index];
  PartIssue issue{.part = number};
  // Index of the last character that is not "=". For "QQ==" it is 1, so two of four characters
  // stay and the part counts as padded. An empty part or one of only "=" gives npos, handled as
  // length 0.
  const std::size_t kept = part.find_last_not_of('=');
  issue.padded = (kept == std::string_view::npos ? 0 : kept + 1) < part.size();
  part = part.substr(0, kept == std::string_view::npos ? 0 : kept + 1);
  if (part.find('=') != std::string_view::npos) {
    return base::Fail(
        Refuse(fmt::format("has '=' inside part {} - padding can only end a part", number)));
  }
  issue.standard = part.find_first_of("+/") != std::string_view::npos;
  if (issue.standard && part.find_first_of("-_") != std::string_view::npos) {
    return base::Fail(Refuse(fmt::format(
        "mixes the URL-safe alphabet with the one of standard base64 in part {} - no base64 reads both",
        number)));
  }
  // The alphabet follows the characters found, and padding is already cut off. The strict try goes
  // first, so success on the second alone marks the part as loose: "QR" holds 12 bits, the byte
  // 0x41 and a left-over 0001.
  base::Base64Form form{.url = !issue.standard, .padded = false, .strict = true};
  auto bytes = base::DecodeBase64(part, form);
  if (!bytes) {
    form.strict = false;
    bytes = base::DecodeBase64(part, form);
    issue.loose = bytes.has_value();
  }
  if (!bytes) {
    std::string at;
    if (const auto* fault = base::As<base::Base64Fault>(bytes.error())) {
      at = fmt::format(" (it stops at character {})", fault->Offset + 1);
    }
    return base::Fail(Refuse(fmt::format("has part {} that is not base64url{}", number, at)));
  }
  // Reached only after a successful decode, so a refused part leaves no issue behind.
  if (issue.padded || issue.standard || issue.loose) tok.issues.push_back(issue);
  return *bytes;
}

}  // namespace vantrel::tool::jwt
