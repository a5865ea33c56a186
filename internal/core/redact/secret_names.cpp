/*
 * Decides from a name alone whether its value is a secret. SegmentsOf cuts the name into
 * lower-case words, and NamesASecret looks these up in one of two word sets, each built on first
 * use and then shared. For settings, SettingNamesASecret asks twice, because the letter after the
 * dashes may be a switch or part of the name.
 */
#include "internal/core/redact/secret_names.hpp"

#include <algorithm>
#include <array>

#include "internal/base/utf8.hpp"

namespace vantrel::core::redact {
namespace {

// Compared with lowered segments, so an entry with a capital would never match.
constexpr std::array<std::string_view, 11> kCredentialWords = {
    "token", "secret", "password", "passwd", "pwd", "signature",
    "auth", "authorization", "credential", "apikey", "api_key"};
constexpr std::array<std::string_view, 2> kQueryOnlyCredentialWords = {"key", "sig"};

void AddWithPlural(WordSet& set, std::string_view word) {
  set.emplace(word);
  set.emplace(std::string(word) + "s");
}

// A letter without case is neither upper nor lower: it stays in a segment but never starts one by
// itself.
bool IsUpper(char32_t r) { return base::IsLetter(r) && base::ToLower(r) != r; }
bool IsLower(char32_t r) { return base::IsLetter(r) && base::ToUpper(r) != r; }
bool IsNamePart(char32_t r) { return base::IsLetter(r) || base::IsDecimalDigit(r); }

std::string Lowered(const std::u32string& runes) {
  std::string out;
  for (char32_t r : runes) base::AppendRune(out, base::ToLower(r));
  return out;
}

}  // namespace

const WordSet& SettingSecretWords() {
  static const WordSet words = [] {
    WordSet set;
    for (auto w : kCredentialWords) AddWithPlural(set, w);
    return set;
  }();
  return words;
}

const WordSet& QuerySecretWords() {
  static const WordSet words = [] {
    WordSet set;
    for (auto w : kCredentialWords) AddWithPlural(set, w);
    for (auto w : kQueryOnlyCredentialWords) AddWithPlural(set, w);
    return set;
  }();
  return words;
}

std::string_view SettingName(std::string_view name) {
  std::size_t dashes = name.find_first_not_of('-');
  if (dashes == 0) return name;
  std::string_view rest = dashes == std::string_view::npos ? std::string_view{} : name.substr(dashes);
  base::Decoded first = base::DecodeRune(rest);
  base::Decoded second = base::DecodeRune(rest.substr(first.width));
  // A capital followed by a small letter is taken for a switch: "-Dfoo" gives "foo", while "-DX"
  // keeps its D. The width test covers names with nothing after the first letter.
  if (second.width > 0 && IsUpper(first.rune) && IsLower(second.rune)) rest.remove_prefix(first.width);
  return rest;
}

std::vector<std::string> SegmentsOf(std::string_view name) {
  std::vector<std::string> segments;
  std::u32string current;
  auto close = [&] {
    if (!current.empty()) segments.push_back(Lowered(current));
    current.clear();
  };
  char32_t previous = 0;
  for (std::size_t i = 0; i < name.size();) {
    base::Decoded d = base::DecodeRune(name.substr(i));
    const char32_t r = d.rune;
    const bool first = i == 0;
    i += d.width;
    if (!IsNamePart(r)) {
      close();
    } else if (IsUpper(r) && (first || !IsUpper(previous))) {
      close();
      current.push_back(r);
    } else if (IsLower(r) && current.size() >= 2 && IsUpper(current[current.size() - 1]) &&
               IsUpper(current[current.size() - 2])) {
      // The last capital of a run belongs to the next word: in "APIKey" the e finds "APIK"
      // collected, so "API" is closed and "Ke" begins the new segment.
      const char32_t starts = current.back();
      current.pop_back();
      close();
      current = {starts, r};
    } else {
      current.push_back(r);
    }
    previous = r;
  }
  close();
  return segments;
}

bool NamesASecret(std::string_view name, const WordSet& words) {
  std::string joined;
  for (const std::string& segment : SegmentsOf(name)) {
    if (words.contains(segment)) return true;
    joined += segment;
  }
  // Catches words that the cutting split: "API_KEY" gives "api" and "key", neither a setting word,
  // but joined they make "apikey".
  return words.contains(joined);
}

bool SettingNamesASecret(std::string_view name) {
  // A name of dashes alone makes find_first_not_of return npos; min turns that into the length, as
  // substr throws beyond it.
  std::string_view undashed = name.substr(std::min(name.find_first_not_of('-'), name.size()));
  return NamesASecret(SettingName(name), SettingSecretWords()) ||
         NamesASecret(undashed, SettingSecretWords());
}

}  // namespace vantrel::core::redact
