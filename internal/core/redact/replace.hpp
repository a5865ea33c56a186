// Replacement of every match of a pattern through a function, as Go's
// ReplaceAllStringFunc with access to the groups, except that a replacement
// may stand for only the head of its match: the rest is searched again, so a
// value kept as it was cannot hide a secret behind it.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <re2/re2.h>

namespace vantrel::core::redact {

struct Replacement {
  std::string text;
  // How many bytes of the match `text` stands for; the whole match when it
  // is larger than the match. Searching resumes after them.
  std::size_t consumed = std::string_view::npos;
};

// groups[0] is the whole match; a group that took no part is empty.
using Groups = std::span<const std::string_view>;
using Replacer = std::function<Replacement(Groups groups)>;

// Replaces in place; a text without a match is left alone, not copied, so
// the passes over a long text cost no allocation when nothing is found.
void ReplaceAll(const re2::RE2& pattern, std::string& text, const Replacer& replace);

// Options for patterns read over bytes rather than UTF-8, so that an invalid
// byte in a text cannot stop a match short and leave part of a secret
// behind. Every delimiter the patterns look for is ASCII, so a match never
// splits a multi-byte character.
re2::RE2::Options ByteOptions();

// Whether a place in a text lies inside a double-quoted passage, as a
// message quotes what it was given ("%q"); a quote after an odd run of
// backslashes is part of the passage. Places must be asked in increasing
// order, so one pass over the text answers them all.
class Quoted {
 public:
  explicit Quoted(std::string_view text) : text_(text) {}

  bool Inside(std::size_t place);
  // Where a passage open at `place` closes before `end`, or npos.
  std::size_t Closing(std::size_t place, std::size_t end) const;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t backslashes_ = 0;
  bool inside_ = false;
};

}  // namespace vantrel::core::redact
