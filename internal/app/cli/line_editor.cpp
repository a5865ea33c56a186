#include "internal/app/cli/line_editor.hpp"

#include <optional>

#include "internal/adapter/render/flow.hpp"
#include "internal/adapter/render/visible.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::app::cli {
namespace {

constexpr int kEscape = 27, kCtrlC = 3, kCtrlD = 4, kBackspace = 8, kTab = 9, kLineFeed = 10,
              kEnter = 13, kCtrlU = 21, kDelete = 127;

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// How many bytes a character starting with `lead` takes; 0 when none does.
std::size_t leadLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether more bytes could still make `bytes` one well-formed character.
bool couldComplete(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() >= leadLength(lead)) return false;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    if (!continuation(static_cast<unsigned char>(bytes[i]))) return false;
  }
  if (bytes.size() < 2) return true;
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (lead == 0xE0) return second >= 0xA0;  // no over-long form
  if (lead == 0xED) return second <= 0x9F;  // no surrogate
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second <= 0x8F;  // nothing past U+10FFFF
  return true;
}

// The length of the last whole character of the line, or 1 for a stray byte.
std::size_t lastCharacter(std::string_view line) {
  if (!continuation(static_cast<unsigned char>(line.back()))) return 1;
  for (std::size_t n = 2; n <= 4 && n <= line.size(); ++n) {
    std::string_view tail = line.substr(line.size() - n);
    if (!continuation(static_cast<unsigned char>(tail[0]))) {
      base::Decoded d = base::DecodeRune(tail);
      return d.width == n ? n : 1;
    }
  }
  return 1;
}

// After an escape: swallows the rest of the sequence and gives the byte
// that must be taken as the next key, if one was read.
std::optional<ByteBuffer::Next> afterEscape(ByteBuffer& keys, const ByteSource& source) {
  ByteBuffer::Next n = keys.Get(source);
  if (n.err || n.byte < 0 || n.byte < 32) return n;
  if (n.byte == '[') {
    for (;;) {
      n = keys.Get(source);
      if (n.err || n.byte < 32) return n;
      if (n.byte >= 64 && n.byte <= 126) return std::nullopt;
    }
  }
  if (n.byte == 'O') {
    n = keys.Get(source);
    if (n.err || n.byte < 32) return n;
    return std::nullopt;
  }
  if (n.byte <= 126) return std::nullopt;
  return n;
}

}  // namespace

void Echo::Add(char byte) {
  ++bytes_;
  pending_ += byte;
  while (!pending_.empty()) {
    base::Decoded d = base::DecodeRune(pending_);
    if (d.width == pending_.size() && (d.rune != base::kRuneError || d.width == 3)) {
      show(pending_);
      pending_.clear();
    } else if (couldComplete(pending_)) {
      return;
    } else {
      show(pending_.substr(0, 1));
      pending_.erase(0, 1);
    }
  }
}

void Echo::show(std::string_view character) {
  std::string shown = adapter::render::Visible(character);
  pieces_.push_back(Piece{static_cast<std::uint8_t>(character.size()),
                          static_cast<std::uint8_t>(adapter::render::WidthOf(shown))});
  write(shown);
}

void Echo::BackTo(std::size_t length) {
  if (bytes_ > length && !pending_.empty()) {
    bytes_ -= pending_.size();
    pending_.clear();
  }
  while (bytes_ > length && !pieces_.empty()) {
    bytes_ -= pieces_.back().bytes;
    for (int i = 0; i < pieces_.back().columns; ++i) write("\b \b");
    pieces_.pop_back();
  }
}

void Echo::write(std::string_view text) {
  if (!shown_) return;
  buffer_ += text;
  if (buffer_.size() >= ByteBuffer::kSize) Flush();
}

void Echo::Flush() {
  if (buffer_.empty()) return;
  // Nothing can be done about an echo the terminal did not take.
  (void)out_(buffer_);
  buffer_.clear();
}

void Echo::End() {
  write("\n");
  Flush();
}

TypedLine EditLine(ByteBuffer& keys, const ByteSource& source, Echo& echo, std::int64_t max) {
  TypedLine line;
  std::optional<ByteBuffer::Next> carried;
  for (;;) {
    // A paste shows in one piece, a single key at once.
    if (!carried && !keys.Buffered()) echo.Flush();
    ByteBuffer::Next next = carried ? *carried : keys.Get(source);
    carried.reset();
    if (next.err) return TypedLine{.err = next.err};
    const int c = next.byte;
    if (c < 0 || c == kEnter || c == kLineFeed || c == kCtrlD) return line;
    if (c == kCtrlC) return TypedLine{.interrupted = true};
    if (c == kEscape) {
      carried = afterEscape(keys, source);
    } else if (c == kBackspace || c == kDelete) {
      if (line.over || line.text.empty()) continue;
      line.text.resize(line.text.size() - lastCharacter(line.text));
      echo.BackTo(line.text.size());
    } else if (c == kCtrlU) {
      line.text.clear();
      line.over = false;
      echo.BackTo(0);
    } else if (c == kTab || (c >= 32 && c != kDelete)) {
      if (line.over) continue;
      if (line.text.size() >= static_cast<std::size_t>(max)) {
        line.text.clear();
        line.over = true;
        continue;
      }
      line.text += static_cast<char>(c);
      echo.Add(static_cast<char>(c));
    }
  }
}

}  // namespace vantrel::app::cli
