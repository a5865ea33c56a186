#include "internal/core/report/words.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::core::report {
namespace {

struct WordCase {
  std::string text;
  std::string word;
  bool whole;
  bool stem;
};

TEST(WordsTest, WholeWordAndStem) {
  const WordCase cases[] = {
      {"Acme Intercept CA", "intercept", true, true},
      {"Interceptor Root", "intercept", false, true},
      {"mitm_proxy", "mitm", true, true},  // the underscore is a boundary
      {"mitm2", "mitm", false, true},      // a digit is a word character
      {"MITM", "mitm", true, true},
      {"x-mitm.example=1", "mitm", true, true},
      {"amitm", "mitm", false, false},     // a letter before never bounds
      {"anything", "", false, false},
      {"mit", "mitm", false, false},
      {"", "mitm", false, false},
      // The first occurrence fails, a later one is whole.
      {"mitmx mitm", "mitm", true, true},
      // Overlapping occurrences are all looked at.
      {"aaa aa", "aa", true, true},
      {"ÉCOUTE Ltd", "écoute", true, true},     // lowering beyond ASCII
      {"écouteà", "écoute", false, true},       // a non-ASCII letter after
      {"中mitm", "mitm", false, false},          // a non-ASCII letter before
      {"١mitm", "mitm", false, false},           // an Arabic-Indic digit
      {"\xFFmitm", "mitm", false, false},        // undecodable byte before
      {"mitm\xC3", "mitm", false, true},         // undecodable byte after
      {"mitm\u00A0x", "mitm", true, true},       // a non-breaking space bounds
      {"man in the middle box", "man in the middle", true, true},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(ContainsWord(c.text, c.word), c.whole) << c.text << " / " << c.word;
    EXPECT_EQ(ContainsWordStem(c.text, c.word), c.stem) << c.text << " / " << c.word;
  }
}

}  // namespace
}  // namespace vantrel::core::report
