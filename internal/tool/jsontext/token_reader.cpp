/*
 * Splits JSON text into tokens while checking the grammar, and decodes string bodies. Next skips
 * blanks, settles the comma, colon or closer that expect_ calls for and hands other bytes to
 * ReadValue, while open_ remembers the bracket of each open container. A false return leaves
 * fault_ saying where reading stopped. Tokens hold offsets into the input rather than copies, so
 * escapes stay as written until AppendUnescaped gets the body.
 */
#include "internal/tool/jsontext/token_reader.hpp"

#include <array>

#include "internal/base/utf8.hpp"
#include "internal/tool/jsontext/byte_runs.hpp"

namespace vantrel::tool::jsontext {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes a string body may hold as they are: all but controls, '"' and '\'.
}  // namespace

TokenReader::TokenReader(std::string_view data) : data_(data) { open_.reserve(64); }

bool TokenReader::FailAt(std::size_t index) {
  fault_ = Fault{false, index + 1};
  return false;
}

bool TokenReader::FailAtEnd() {
  fault_ = Fault{true, data_.size()};
  return false;
}

void TokenReader::SkipSpace() {
  // Every byte that may start a token lies above the blank.
  if (pos_ < data_.size() && static_cast<unsigned char>(data_[pos_]) > ' ') return;
  pos_ = detail::SpaceEnd(data_.data(), pos_, data_.size());
}

// At the top level another value may follow with no comma between; inside a container only a comma
// or the closer may.
void TokenReader::AfterValue() { expect_ = open_.empty() ? Expect::Value : Expect::CommaOrClose; }

bool TokenReader::Next(Token& t) {
  SkipSpace();
  if (pos_ == data_.size()) {
    // Value is also expected after a colon or an array's comma, so the stack must be empty too
    // before the end of input counts as a proper End.
    if (expect_ != Expect::Value || !open_.empty()) return FailAtEnd();
    t = Token{TokenKind::End, pos_, pos_, false};
    return true;
  }
  char c = data_[pos_];
  if (expect_ == Expect::CommaOrClose) {
    const char closer = open_.back() == '{' ? '}' : ']';
    if (c == closer) return Close(t, closer == '}' ? TokenKind::EndObject : TokenKind::EndArray);
    if (c != ',') return FailAt(pos_);
    // Name and Value, unlike FirstName and FirstItem, do not let ReadValue accept a closer, so the
    // trailing comma in [1,] is a fault at the bracket.
    expect_ = open_.back() == '{' ? Expect::Name : Expect::Value;
  } else if (expect_ == Expect::Colon) {
    if (c != ':') return FailAt(pos_);
    expect_ = Expect::Value;
  } else {
    return ReadValue(t, c);
  }
  ++pos_;
  SkipSpace();
  // A comma or colon promises more, so the input may not end here even after white space.
  if (pos_ == data_.size()) return FailAtEnd();
  return ReadValue(t, data_[pos_]);
}

bool TokenReader::Close(Token& t, TokenKind kind) {
  t = Token{kind, pos_, pos_ + 1, false};
  ++pos_;
  // The container leaves the stack before AfterValue looks at it, so what comes next is judged by
  // the container around this one.
  open_.pop_back();
  AfterValue();
  return true;
}

// Reads the token that starts with c at pos_. Names and opening brackets set expect_ themselves
// and return early; strings, numbers and literals are complete values and go on to AfterValue.
bool TokenReader::ReadValue(Token& t, char c) {
  if (expect_ == Expect::FirstItem && c == ']') return Close(t, TokenKind::EndArray);
  if (expect_ == Expect::FirstName && c == '}') return Close(t, TokenKind::EndObject);
  if (expect_ == Expect::FirstName || expect_ == Expect::Name) {
    if (c != '"') return FailAt(pos_);
    if (!ReadString(t, TokenKind::Name)) return false;
    expect_ = Expect::Colon;
    return true;
  }
  switch (c) {
    case '{':
    case '[':
      t = Token{c == '{' ? TokenKind::BeginObject : TokenKind::BeginArray, pos_, pos_ + 1, false};
      ++pos_;
      open_.push_back(c);
      expect_ = c == '{' ? Expect::FirstName : Expect::FirstItem;
      return true;
    case '"':
      if (!ReadString(t, TokenKind::String)) return false;
      break;
    case 't':
      if (!ReadLiteral(t, "true", TokenKind::True)) return false;
      break;
    case 'f':
      if (!ReadLiteral(t, "false", TokenKind::False)) return false;
      break;
    case 'n':
      if (!ReadLiteral(t, "null", TokenKind::Null)) return false;
      break;
    default: {
      if (c != '-' && !IsDigit(c)) return FailAt(pos_);
      // The scan stops at the first byte that cannot belong to the number and leaves that byte to
      // the next call: in [01] the token is 0, and the 1 then fails where a comma or bracket is
      // due.
      const std::size_t end = NumberEnd(data_, pos_, fault_);
      if (end == std::string_view::npos) return false;
      t = Token{TokenKind::Number, pos_, end, false};
      pos_ = end;
    }
  }
  AfterValue();
  return true;
}

// Checks a string from its opening quote without decoding it, and only notes whether it holds
// escapes. pos_ moves only once the closing quote is found.
bool TokenReader::ReadString(Token& t, TokenKind kind) {
  const std::size_t begin = pos_;
  const std::size_t n = data_.size();
  const char* d = data_.data();
  std::size_t i = pos_ + 1;
  bool escaped = false;
  for (;;) {
    i = detail::StringTextEnd(d, i, n);
    if (i >= n) return FailAtEnd();
    const char c = d[i];
    if (c == '"') break;
    if (c != '\\') return FailAt(i);  // a control character
    escaped = true;
    if (i + 1 >= n) return FailAtEnd();
    switch (d[i + 1]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        i += 2;
        break;
      case 'u':
        // The bound is tested before each digit is read, so input cut off inside the four digits
        // is a fault at the end, while a bad digit is reported at its own position.
        for (std::size_t k = i + 2; k < i + 6; ++k) {
          if (k >= n) return FailAtEnd();
          if (HexValue(d[k]) < 0) return FailAt(k);
        }
        i += 6;
        break;
      default:
        return FailAt(i + 1);
    }
  }
  // The token spans both quotes, so a caller must strip them before passing the body to
  // AppendUnescaped.
  t = Token{kind, begin, i + 1, escaped};
  pos_ = i + 1;
  return true;
}

// Compares byte by byte so that the fault names the first wrong byte: trux fails at position 4,
// counted from 1, while a bare tr fails at the end of the input.
bool TokenReader::ReadLiteral(Token& t, std::string_view word, TokenKind kind) {
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (pos_ + k >= data_.size()) return FailAtEnd();
    if (data_[pos_ + k] != word[k]) return FailAt(pos_ + k);
  }
  t = Token{kind, pos_, pos_ + word.size(), false};
  pos_ += word.size();
  return true;
}

// Follows the grammar in order: optional minus, integer part, optional fraction, optional
// exponent. Bytes after the literal are not judged here; the caller decides whether they may
// follow.
std::size_t NumberEnd(std::string_view data, std::size_t begin, Fault& fault) {
  constexpr std::size_t npos = std::string_view::npos;
  const std::size_t n = data.size();
  std::size_t i = begin;
  auto at_end = [&] {
    fault = Fault{true, n};
    return npos;
  };
  auto at = [&](std::size_t index) {
    fault = Fault{false, index + 1};
    return npos;
  };
  auto digits = [&] {
    while (i < n && IsDigit(data[i])) ++i;
  };
  if (i < n && data[i] == '-') ++i;
  if (i == n) return at_end();
  // A leading zero is the whole integer part. For 012 the scan returns 1, which differs from the
  // length 3, so IsNumber turns it down.
  if (data[i] == '0') {
    ++i;
  } else if (IsDigit(data[i])) {
    digits();
  } else {
    return at(i);
  }
  if (i < n && data[i] == '.') {
    ++i;
    if (i == n) return at_end();
    if (!IsDigit(data[i])) return at(i);
    digits();
  }
  if (i < n && (data[i] == 'e' || data[i] == 'E')) {
    ++i;
    if (i < n && (data[i] == '+' || data[i] == '-')) ++i;
    if (i == n) return at_end();
    if (!IsDigit(data[i])) return at(i);
    digits();
  }
  return i;
}

bool IsNumber(std::string_view literal) {
  Fault fault;
  return !literal.empty() && NumberEnd(literal, 0, fault) == literal.size();
}

namespace {

// Needs four hex digits at p: HexValue gives -1 for any other byte, which would spoil the bits of
// the whole result.
char32_t Hex4(const char* p) {
  return static_cast<char32_t>(HexValue(p[0]) << 12 | HexValue(p[1]) << 8 | HexValue(p[2]) << 4 |
                               HexValue(p[3]));
}

bool IsHighSurrogate(char32_t r) { return r >= 0xD800 && r <= 0xDBFF; }
bool IsLowSurrogate(char32_t r) { return r >= 0xDC00 && r <= 0xDFFF; }

}  // namespace

// Expects a body that ReadString has accepted: the byte after a backslash and the four digits
// after a u are read without bounds checks. Text between escapes is appended in whole runs.
void AppendUnescaped(std::string& out, std::string_view body) {
  const char* d = body.data();
  const std::size_t n = body.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t slash = body.find('\\', i);
    if (slash == std::string_view::npos) {
      out.append(d + i, n - i);
      return;
    }
    out.append(d + i, slash - i);
    i = slash + 2;
    switch (d[slash + 1]) {
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        char32_t r = Hex4(d + i);
        i += 4;
        // Only a low surrogate right after completes the pair; anything else
        // leaves this half alone, and the next escape stands apart.
        if (IsHighSurrogate(r) && i + 6 <= n && d[i] == '\\' && d[i + 1] == 'u' &&
            IsLowSurrogate(Hex4(d + i + 2))) {
          r = 0x10000 + ((r - 0xD800) << 10) + (Hex4(d + i + 2) - 0xDC00);
          i += 6;
        }
        base::AppendRune(out, r);  // a lone surrogate becomes U+FFFD
        break;
      }
      default:
        out += d[slash + 1];  // '"', '\' or '/'
    }
  }
}

}  // namespace vantrel::tool::jsontext
