// Closed vocabularies: a word is held as the text it was given, so a word read
// from a saved report that no table knows can still be held and judged. Each
// vocabulary is a class deriving from Word<Self> (or Vocabulary<Self> when
// its words carry meanings), which keeps two vocabularies from comparing.
#pragma once

#include <fmt/format.h>

#include <compare>
#include <concepts>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel::base {

// One registered word and its meaning (empty where a vocabulary has none).
struct WordEntry {
  std::string_view word;
  std::string_view meaning;
};

// The entry of `word` in `table`, compared exactly (case matters); nullptr
// when the word is not registered.
const WordEntry* FindWord(std::span<const WordEntry> table, std::string_view word);

class WordTag {};

template <class Self>
class Word : public WordTag {
 public:
  Word() = default;
  explicit Word(std::string word) : word_(std::move(word)) {}

  const std::string& String() const { return word_; }
  bool Empty() const { return word_.empty(); }

  friend bool operator==(const Self& a, const Self& b) { return a.String() == b.String(); }
  friend std::strong_ordering operator<=>(const Self& a, const Self& b) {
    return a.String() <=> b.String();
  }

 private:
  std::string word_;
};

// A word whose vocabulary registers a meaning for each word. Self provides
// `static std::span<const WordEntry> Registry()`.
template <class Self>
class Vocabulary : public Word<Self> {
 public:
  using Word<Self>::Word;

  bool Valid() const { return FindWord(Self::Registry(), this->String()) != nullptr; }
  // The registered meaning; empty for a word outside the vocabulary.
  std::string Meaning() const {
    const WordEntry* e = FindWord(Self::Registry(), this->String());
    return e ? std::string(e->meaning) : std::string();
  }
};

template <class T>
concept WordType = std::derived_from<T, WordTag>;

}  // namespace vantrel::base

template <vantrel::base::WordType T>
struct std::hash<T> {
  std::size_t operator()(const T& w) const noexcept { return std::hash<std::string>{}(w.String()); }
};

// A word formats as its text.
template <vantrel::base::WordType T>
struct fmt::formatter<T> : fmt::formatter<std::string_view> {
  auto format(const T& w, format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(w.String(), ctx);
  }
};
