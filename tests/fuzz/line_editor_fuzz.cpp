// Pasted or typed input: the raw terminal's line editor and the plain line
// reader, over the keys after the input's first byte (the byte is the most
// bytes a line may hold). Keys read the same whether they come at once or
// one at a time; a line kept is within its limit and holds no control byte
// but tabs; the echo shows nothing unsafe, never erases past the start of
// the line, and ends showing a printable ASCII line as typed.
#include <algorithm>

#include "internal/adapter/render/flow.hpp"
#include "internal/app/cli/line_editor.hpp"
#include "internal/base/utf8.hpp"
#include "tests/fuzz/property.hpp"

namespace cli = vantrel::app::cli;
using vantrel::fuzz::Require;

namespace {

// At most `step` bytes of the keys per read, then the end of input.
cli::ByteSource Keys(std::string_view& keys, std::size_t step) {
  return [&keys, step](std::span<char> buffer) {
    const std::size_t n = std::min({buffer.size(), step, keys.size()});
    std::copy_n(keys.data(), n, buffer.data());
    keys.remove_prefix(n);
    return vantrel::adapter::file::ReadResult{n, {}};
  };
}

struct Edited {
  cli::TypedLine line;
  std::string echo;
};

Edited Edit(std::string_view keys, std::size_t step, std::int64_t max, bool shown) {
  Edited e;
  cli::ByteBuffer buffer;
  cli::Echo echo([&e](std::string_view text) { e.echo += text; return vantrel::base::Error{}; }, shown);
  e.line = cli::EditLine(buffer, Keys(keys, step), echo, max);
  echo.End();
  return e;
}

// What the echo leaves on a terminal: each "\b \b" takes back one column.
std::string Screen(std::string_view echo) {
  std::vector<std::string> columns;
  while (!echo.empty()) {
    if (echo.starts_with("\b \b")) {
      Require(!columns.empty(), "the echo never erases past the start of the line");
      columns.pop_back();
      echo.remove_prefix(3);
      continue;
    }
    const std::size_t width = vantrel::base::DecodeRune(echo).width;
    const std::string_view glyph = echo.substr(0, width);
    Require(glyph == "\n" || !vantrel::adapter::render::HasUnsafe(glyph), "the echo shows nothing unsafe",
            std::string(glyph));
    const int wide = vantrel::adapter::render::WidthOf(glyph);
    if (wide == 0 && !columns.empty()) {
      columns.back() += glyph;
    } else {
      columns.emplace_back(glyph);
      for (int i = 1; i < wide; ++i) columns.emplace_back();
    }
    echo.remove_prefix(width);
  }
  std::string text;
  for (const std::string& c : columns) text += c;
  return text;
}

bool Printable(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= 32 && c < 127; });
}

void RequireSame(const cli::TypedLine& a, const cli::TypedLine& b) {
  Require(a.text == b.text && a.over == b.over && a.interrupted == b.interrupted &&
              static_cast<bool>(a.err) == static_cast<bool>(b.err),
          "keys read the same at once and one at a time", a.text + "\n" + b.text);
}

void RequireLines(std::string_view keys, std::int64_t max) {
  std::string_view once = keys, single = keys;
  cli::ByteBuffer a, b;
  const cli::LineRead whole = cli::ReadLine(a, Keys(once, keys.size() + 1), max);
  const cli::LineRead bytes = cli::ReadLine(b, Keys(single, 1), max);
  Require(whole.text == bytes.text && whole.over == bytes.over && whole.missing == bytes.missing,
          "a line reads the same at once and one at a time");
  Require(whole.text.size() <= static_cast<std::size_t>(max) && whole.text.find('\n') == std::string::npos,
          "a line is within its limit and holds no line feed", whole.text);
  Require(!whole.over || whole.text.empty(), "a line over its limit is not kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int64_t max = data[0];
  const std::string_view keys = vantrel::fuzz::Text(data + 1, size - 1);
  const Edited pasted = Edit(keys, keys.size() + 1, max, true);
  const Edited typed = Edit(keys, 1, max, true);
  RequireSame(pasted.line, typed.line);
  Require(typed.echo == pasted.echo, "the echo is the same for a paste and for typing");
  const cli::TypedLine& line = pasted.line;
  Require(!line.err, "keys that read are never a failure");
  Require(line.text.size() <= static_cast<std::size_t>(max), "a line is within its limit", line.text);
  Require(!(line.over || line.interrupted) || line.text.empty(), "a line dropped keeps nothing", line.text);
  Require(std::ranges::none_of(line.text, [](char c) { return (c >= 0 && c < 32 && c != '\t') || c == 127; }),
          "a line holds no control byte but tabs", line.text);
  const std::string screen = Screen(pasted.echo);
  if (Printable(line.text) && !line.over && !line.interrupted) {
    Require(screen == line.text + "\n", "the echo ends showing the line typed", screen);
  }
  const Edited hidden = Edit(keys, keys.size() + 1, max, false);
  RequireSame(hidden.line, line);
  Require(hidden.echo.empty(), "a hidden line echoes nothing");
  RequireLines(keys, max);
  return 0;
}
