// The line editor of a raw terminal: what a paste or typing gives, with
// Backspace, Ctrl+U and Ctrl+C, escape sequences swallowed, and an echo
// that shows every character in its safe form or nothing at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "internal/app/cli/byte_buffer.hpp"
#include "internal/app/cli/environment.hpp"

namespace vantrel::app::cli {

// What is shown of the line: a buffered writer whose pieces can be erased
// character by character.
class Echo {
 public:
  // With `shown` false nothing is ever written.
  Echo(Writer out, bool shown) : out_(std::move(out)), shown_(shown) {}

  void Add(char byte);
  // Erases the echo back to `length` typed bytes: pending bytes first, then
  // whole characters.
  void BackTo(std::size_t length);
  void Flush();
  // A line feed and a flush.
  void End();

 private:
  struct Piece {
    std::uint8_t bytes;
    std::uint8_t columns;
  };
  void show(std::string_view character);
  void write(std::string_view text);

  Writer out_;
  bool shown_;
  std::string buffer_;
  std::string pending_;
  std::vector<Piece> pieces_;
  std::size_t bytes_ = 0;
};

struct TypedLine {
  std::string text{};
  bool over = false;         // passed `max`; the text was dropped
  bool interrupted = false;  // Ctrl+C
  base::Error err{};
};

// Reads keys until Enter, line feed, Ctrl+D or the end of input.
TypedLine EditLine(ByteBuffer& keys, const ByteSource& source, Echo& echo, std::int64_t max);

}  // namespace vantrel::app::cli
