#include "internal/core/report/words.hpp"

#include <string>

#include "internal/base/utf8.hpp"

namespace vantrel::core::report {
namespace {

// Undecodable bytes read as U+FFFD and count as word characters, so an
// occurrence touching one is not taken for a whole word.
bool IsWordRune(char32_t r) {
  return r == base::kRuneError || base::IsLetter(r) || base::IsDecimalDigit(r);
}

// The rune that ends just before `end`, decoded backwards as Go does.
char32_t RuneBefore(std::string_view s, std::size_t end) {
  const auto last = static_cast<unsigned char>(s[end - 1]);
  if (last < 0x80) return last;
  const std::size_t limit = end >= 4 ? end - 4 : 0;
  std::size_t start = end - 1;
  while (start > limit && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  const base::Decoded d = base::DecodeRune(s.substr(start, end - start));
  return start + d.width == end ? d.rune : base::kRuneError;
}

bool BoundedBefore(std::string_view s, std::size_t p) {
  return p == 0 || !IsWordRune(RuneBefore(s, p));
}

bool BoundedAfter(std::string_view s, std::size_t p) {
  return p >= s.size() || !IsWordRune(base::DecodeRune(s.substr(p)).rune);
}

bool Search(std::string_view text, std::string_view word, bool stem) {
  const std::string lowered_word = base::ToLower(word);
  if (lowered_word.empty()) return false;
  const std::string lowered = base::ToLower(text);
  const std::string_view s = lowered;
  std::size_t pos = 0;
  while (s.size() - pos >= lowered_word.size()) {
    const std::size_t at = s.find(lowered_word, pos);
    if (at == std::string_view::npos) return false;
    if (BoundedBefore(s, at) && (stem || BoundedAfter(s, at + lowered_word.size()))) return true;
    pos = at + 1;
  }
  return false;
}

}  // namespace

bool ContainsWord(std::string_view text, std::string_view word) { return Search(text, word, false); }

bool ContainsWordStem(std::string_view text, std::string_view word) { return Search(text, word, true); }

}  // namespace vantrel::core::report
