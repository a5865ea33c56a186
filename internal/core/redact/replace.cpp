/*
 * Rewrites the matches of a pattern through a callback, and tells whether a place in a text lies
 * in quotes. ReplaceAll walks the subject with two offsets: copied, up to which the input has
 * reached out, and pos, where the next search starts. The views given to the callback point into
 * the subject, so it is overwritten only after the last search.
 */
#include "internal/core/redact/replace.hpp"

#include <algorithm>
#include <vector>

namespace vantrel::core::redact {

void ReplaceAll(const re2::RE2& pattern, std::string& subject, const Replacer& replace) {
  const std::string_view text = subject;
  const int count = pattern.NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> pieces(count);
  std::vector<std::string_view> groups(count);
  std::string out;
  std::size_t copied = 0;
  std::size_t pos = 0;
  bool matched = false;
  while (pos <= text.size() &&
         pattern.Match(text, pos, text.size(), re2::RE2::UNANCHORED, pieces.data(), count)) {
    for (int i = 0; i < count; ++i) groups[i] = std::string_view(pieces[i].data(), pieces[i].size());
    const std::size_t start = static_cast<std::size_t>(pieces[0].data() - text.data());
    // One allocation for the whole result: growing it step by step copies
    // a long text many times over.
    if (!matched) out.reserve(text.size() + text.size() / 4);
    matched = true;
    Replacement r = replace(groups);
    // A match of 10 bytes at 4 with consumed 3 ends at 7, so the search resumes at 7; the default
    // npos is cut to the full 10.
    const std::size_t end = start + std::min(r.consumed, pieces[0].size());
    out.append(text.substr(copied, start - copied));
    out += r.text;
    // After an empty match pos runs one byte ahead of copied, and the next append still brings
    // that byte along.
    copied = end;
    // An empty match moves on by one byte so that the loop ends.
    pos = end > start ? end : end + 1;
  }
  if (!matched) return;
  out.append(text.substr(copied));
  subject = std::move(out);
}

re2::RE2::Options ByteOptions() {
  re2::RE2::Options options;
  options.set_encoding(re2::RE2::Options::EncodingLatin1);
  return options;
}

bool Quoted::Inside(std::size_t place) {
  // Stops before place, so a quote at place itself is not yet counted.
  for (; pos_ < place && pos_ < text_.size(); ++pos_) {
    const char c = text_[pos_];
    if (c == '"' && backslashes_ % 2 == 0) inside_ = !inside_;
    backslashes_ = c == '\\' ? backslashes_ + 1 : 0;
  }
  return inside_;
}

std::size_t Quoted::Closing(std::size_t place, std::size_t end) const {
  // Counted backwards from place, since this method keeps no state between calls.
  std::size_t backslashes = 0;
  while (backslashes < place && text_[place - backslashes - 1] == '\\') ++backslashes;
  for (std::size_t i = place; i < std::min(end, text_.size()); ++i) {
    if (text_[i] == '"' && backslashes % 2 == 0) return i;
    backslashes = text_[i] == '\\' ? backslashes + 1 : 0;
  }
  return std::string_view::npos;
}

}  // namespace vantrel::core::redact
