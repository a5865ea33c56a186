/*
 * Walks the tokens of one JSON object and cuts each value out of the input by byte offsets. The
 * values are views, valid for as long as the text behind `text` is, while names are copied and
 * unescaped where needed.
 */
#include "internal/tool/jsontext/members.hpp"

#include "internal/tool/jsontext/token_reader.hpp"

namespace vantrel::tool::jsontext {

std::vector<EncodedMember> EncodedMembers(std::string_view text) {
  TokenReader reader(text);
  Token t;
  if (!reader.Next(t) || t.kind != TokenKind::BeginObject) return {};
  std::vector<EncodedMember> members;
  for (;;) {
    if (!reader.Next(t)) return {};
    if (t.kind == TokenKind::EndObject) break;
    EncodedMember member;
    // The token's bounds take in both quotes.
    const std::string_view body = text.substr(t.begin + 1, t.end - t.begin - 2);
    if (t.escaped) {
      AppendUnescaped(member.Name, body);
    } else {
      member.Name = body;
    }
    if (!reader.Next(t)) return {};
    const std::size_t begin = t.begin;
    // A container's value runs until the reader is back among the members.
    while (reader.Depth() > 1) {
      if (!reader.Next(t)) return {};
    }
    // In `{"a": [1, 2]}` the value begins at 6 and its closing bracket ends at 12, which gives
    // `[1, 2]`.
    member.Text = text.substr(begin, t.end - begin);
    members.push_back(std::move(member));
  }
  if (!reader.Next(t) || t.kind != TokenKind::End) return {};
  return members;
}

}  // namespace vantrel::tool::jsontext
