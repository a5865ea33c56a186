/*
 * Reads the raw list into one line of text: one line break and an optional prefix come off, then
 * the rest is checked for characters the programs would treat differently. Also defines the
 * refusal helpers that the address reader shares.
 */
#include <fmt/format.h>

#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"
#include "internal/tool/noproxy/read.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::noproxy {
namespace {

// Must stay in lower case, as it is compared with lower-cased input.
constexpr std::string_view kPrefix = "no_proxy=";

// Takes off a single \n or \r\n. A second break, or a lone \r at the end, stays in the text and is
// refused later.
std::string_view line(std::string_view raw) {
  if (raw.ends_with('\n')) {
    raw.remove_suffix(1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
  }
  return raw;
}

// The first character no program reads alike, as a refusal.
base::Error printableList(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Tested before the control characters, which would otherwise claim both line breaks and give
    // a less helpful sentence. A tab passes, as it may stand around entries.
    if (c == '\n' || c == '\r') {
      return Refuse("list", fmt::format("breaks onto a new line at character {} - NO_PROXY is one line, its entries separated by commas",
                                        CharacterAt(text, i)));
    }
    if (c >= 0x80) return Refuse("list", OutsideASCII(CharacterAt(text, i)));
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
      return Refuse("list",
                    fmt::format("has a control character at character {}", CharacterAt(text, i)));
    }
  }
  return {};
}

}  // namespace

base::Error Refuse(std::string_view input, std::string_view sentence) {
  return spec::Refusal{fmt::format("the {} {}", input, sentence)}.Err();
}

std::size_t CharacterAt(std::string_view text, std::size_t at) {
  // Counts code points and not bytes before the position, plus one: in café.lan the é starts at
  // byte 3 and is character 4.
  return base::RuneCount(text.substr(0, at)) + 1;
}

std::string OutsideASCII(std::size_t character) {
  return fmt::format(
      "has a character outside ASCII at character {}. Each program turns an international name into ASCII its own way, so write the name as a program sends it, the xn-- form",
      character);
}

base::Result<List> ReadList(std::string_view raw) {
  List list;
  std::string_view text = line(raw);
  // The prefix goes before the characters are checked, so positions count from the list itself: in
  // "no_proxy=ab\nc" the break is at character 3.
  if (text.size() >= kPrefix.size() &&
      base::AsciiLower(text.substr(0, kPrefix.size())) == kPrefix) {
    list.notes.push_back(fmt::format("Took off {} in front of the list.",
                                     base::Quote(text.substr(0, kPrefix.size()))));
    text.remove_prefix(kPrefix.size());
  }
  if (base::Error refused = printableList(text)) return base::Fail(refused);
  // Spaces and tabs around entries are kept as they were given.
  list.text = std::string(text);
  return list;
}

}  // namespace vantrel::tool::noproxy
