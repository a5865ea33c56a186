// Whole-word search that ignores case, for recognising names inside
// certificate issuers and for refusing accusing words in a claim.
#pragma once

#include <string_view>

namespace vantrel::core::report {

// The word occurs in the text as a whole word, ignoring case.
bool ContainsWord(std::string_view text, std::string_view word);
// Some occurrence of the word begins a word of the text, ignoring case; it
// may be followed by more letters ("intercept" in "intercepting").
bool ContainsWordStem(std::string_view text, std::string_view word);

}  // namespace vantrel::core::report
