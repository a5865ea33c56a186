/*
 * Finds a word by linear scan and returns a pointer into the caller's table.
 */
#include "internal/base/word.hpp"

namespace vantrel::base {

const WordEntry* FindWord(std::span<const WordEntry> table, std::string_view word) {
  for (const WordEntry& e : table) {
    if (e.word == word) return &e;
  }
  return nullptr;
}

}  // namespace vantrel::base
