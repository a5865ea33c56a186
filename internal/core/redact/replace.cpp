#include "internal/core/redact/replace.hpp"

#include <vector>

namespace vantrel::core::redact {

std::string ReplaceAll(const re2::RE2& pattern, std::string_view text, const Replacer& replace) {
  const int count = pattern.NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> pieces(count);
  std::vector<std::string_view> groups(count);
  std::string out;
  std::size_t copied = 0;
  std::size_t pos = 0;
  while (pos <= text.size() &&
         pattern.Match(text, pos, text.size(), re2::RE2::UNANCHORED, pieces.data(), count)) {
    for (int i = 0; i < count; ++i) groups[i] = std::string_view(pieces[i].data(), pieces[i].size());
    const std::size_t start = static_cast<std::size_t>(pieces[0].data() - text.data());
    const std::size_t end = start + pieces[0].size();
    out.append(text.substr(copied, start - copied));
    out += replace(groups);
    copied = end;
    // An empty match moves on by one byte so that the loop ends.
    pos = end > start ? end : end + 1;
  }
  out.append(text.substr(copied));
  return out;
}

re2::RE2::Options ByteOptions() {
  re2::RE2::Options options;
  options.set_encoding(re2::RE2::Options::EncodingLatin1);
  return options;
}

}  // namespace vantrel::core::redact
