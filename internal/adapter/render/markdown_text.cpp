/*
 * Turns free text into Markdown text, a code span or a code block; Visible runs first in each, so
 * escapes and fences are worked out on the text as shown.
 */
#include <algorithm>

#include "internal/adapter/render/markdown.hpp"
#include "internal/adapter/render/visible.hpp"

namespace vantrel::adapter::render {
namespace {

// The characters that would start emphasis, code, a link, markup or a table
// cell; the underscore, number sign, plus and minus pass unchanged.
constexpr std::string_view kMdSpecial = "\\`*[]<>|";

std::size_t LongestBacktickRun(std::string_view text) {
  std::size_t longest = 0, run = 0;
  for (char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

std::string MdText(std::string_view text) {
  std::string shown = Visible(text);
  std::string out;
  out.reserve(shown.size());
  for (char c : shown) {
    if (kMdSpecial.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string MdCode(std::string_view text) {
  std::string shown = Visible(text);
  // An empty text has no front or back to look at below.
  if (shown.empty()) return "``";
  // Longer than any run inside, so the text cannot close the span early.
  const std::string fence(LongestBacktickRun(shown) + 1, '`');
  // A backtick at an edge would merge with the fence; viewers strip one space from both sides, so
  // the margin does not show.
  const std::string margin = shown.front() == '`' || shown.back() == '`' ? " " : "";
  std::string out = fence + margin;
  for (char c : shown) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out + margin + fence;
}

std::string FencedBlock(std::string_view text) {
  std::string shown = Visible(text);
  const std::string fence(std::max<std::size_t>(LongestBacktickRun(shown) + 1, 3), '`');
  return fence + "\n" + shown + "\n" + fence + "\n";
}

}  // namespace vantrel::adapter::render
