// One writer for every JSON text the programs give out. It builds the text in
// one string; a fault (a number that is no JSON literal, embedded text that is
// not one JSON value) is kept and returned by Finish.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/tool/jsontext/sink.hpp"
#include "internal/tool/jsontext/value.hpp"

namespace vantrel::tool::jsontext {

// How strings are escaped. All three write '"', '\' and line feed, carriage
// return and tab as short escapes, other characters below U+0020 and U+2028
// and U+2029 as \u escapes with lower-case hexadecimal digits.
enum class Escaping : std::uint8_t {
  // The value's own form: DEL is escaped too, and a byte that is not valid
  // UTF-8 is written as U+FFFD itself.
  Plain,
  // Safe inside HTML: '<', '>' and '&' become \u003c, \u003e and \u0026, and
  // a byte that is not valid UTF-8 becomes \ufffd.
  HTMLSafe,
  // HTMLSafe without the three HTML escapes.
  Standard,
};

struct Style {
  Escaping escaping = Escaping::Plain;
  // A line feed and two blanks per level, "name": value; empty arrays and
  // objects stay "[]" and "{}".
  bool indent = false;
};

class Writer final : public Sink {
 public:
  explicit Writer(Style style, std::size_t reserve = 0);

  void BeginObject() override;
  void EndObject() override;
  void BeginArray() override;
  void EndArray() override;
  void Key(std::string_view name) override;
  void String(std::string_view text) override;
  void Bool(bool b) override;
  void Null() override;
  void Int(std::int64_t n) override;
  void Uint(std::uint64_t n) override;
  // A number literal, written as given when it is one JSON number.
  void Number(std::string_view literal);
  // JSON text encoded elsewhere, as one value: its strings and numbers keep
  // their exact text and escapes; its layout follows this writer's style.
  void Raw(std::string_view encoded);
  void Write(const Value& v);

  // The text, or the first fault met (also when brackets were left open).
  base::Result<std::string> Finish();

  // A writer that holds what it writes against `text` piece by piece
  // instead of keeping it; Matches says whether it wrote exactly that.
  static Writer Against(Style style, std::string_view text);
  bool Matches();

 private:
  void Separate();
  void EndKey();
  void Quote(std::string_view text);
  void Open(char bracket);
  void Close(char bracket);
  void Fail(base::Error e);
  // Compares what was written so far with the text and lets it go.
  void Drain();

  Style style_;
  std::string out_;
  std::vector<std::uint32_t> open_;  // values written so far, per open level
  bool after_key_ = false;
  base::Error error_;
  std::optional<std::string_view> against_;  // what is left to match
  bool differs_ = false;
};

// The value in the given style; `reserve` is the size the text is expected
// to reach, when known, so a large text is not copied as it grows.
base::Result<std::string> Encode(const Value& v, Style style, std::size_t reserve = 0);
// The value without any white space, strings escaped the Plain way.
base::Result<std::string> Compact(const Value& v);
// The value indented by two blanks per level, strings escaped the Plain way.
base::Result<std::string> Indent(const Value& v);
// JSON text encoded elsewhere, without its white space: its strings and
// numbers keep their exact text and escapes. A fault when it is not one
// JSON value.
base::Result<std::string> CompactEncoded(std::string_view encoded);

}  // namespace vantrel::tool::jsontext
