// A strict streaming reader of JSON tokens (RFC 8259): it checks commas,
// colons and brackets as it goes and reports where a fault lies, so both the
// value reader and the writer's embedding of encoded text stand on one
// grammar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::tool::jsontext {

enum class TokenKind : std::uint8_t {
  BeginObject,
  EndObject,
  BeginArray,
  EndArray,
  Name,  // a member name (a string before a colon)
  String,
  Number,
  True,
  False,
  Null,
  End,  // the input ended between top-level values
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::size_t begin = 0;  // first byte of the token
  std::size_t end = 0;    // one past its last byte
  bool escaped = false;   // a string or name that holds backslash escapes
};

// Where the reader stopped: at the end of the input (position is then the
// input's length), or at the offending byte, counted from 1.
struct Fault {
  bool at_end = false;
  std::size_t position = 0;
};

class TokenReader {
 public:
  // The data must be valid UTF-8; the reader checks only the JSON grammar.
  explicit TokenReader(std::string_view data);

  // Reads the next token; false on a fault, then see fault(). Several
  // top-level values may follow each other; End comes once the input holds
  // nothing more but white space.
  bool Next(Token& t);
  const Fault& fault() const { return fault_; }
  std::size_t Consumed() const { return pos_; }
  std::size_t Depth() const { return open_.size(); }
  std::string_view Text(const Token& t) const { return data_.substr(t.begin, t.end - t.begin); }

 private:
  enum class Expect : std::uint8_t { Value, FirstItem, FirstName, Name, Colon, CommaOrClose };

  bool Close(Token& t, TokenKind kind);
  bool ReadValue(Token& t, char c);
  bool ReadString(Token& t, TokenKind kind);
  bool ReadLiteral(Token& t, std::string_view word, TokenKind kind);
  bool FailAt(std::size_t index);
  bool FailAtEnd();
  void SkipSpace();
  void AfterValue();

  std::string_view data_;
  std::size_t pos_ = 0;
  Expect expect_ = Expect::Value;
  std::vector<char> open_;  // '{' or '[' per open container
  Fault fault_;
};

// The end of the number literal that starts at data[begin]; on a fault, npos
// with `fault` filled.
std::size_t NumberEnd(std::string_view data, std::size_t begin, Fault& fault);

// True when `literal` is exactly one JSON number.
bool IsNumber(std::string_view literal);

// Appends the decoded text of a string token's body (without its quotes).
// An escape naming a lone surrogate decodes to U+FFFD.
void AppendUnescaped(std::string& out, std::string_view body);

}  // namespace vantrel::tool::jsontext
