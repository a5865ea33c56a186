/*
 * Feeds write sequences to a fresh collector and checks the returned sizes, the kept bytes and the
 * overflow flag.
 */
#include "internal/base/capped.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel::base {
namespace {

TEST(Capped, KeepsTheFirstBytesAndReportsEveryByteWritten) {
  // Filling the limit exactly is not overflow: "abcd" then "" drops nothing, while one more byte
  // sets the flag, even at limit 0.
  const struct {
    std::size_t limit;
    std::vector<std::string> writes;
    std::string kept;
    bool over;
  } cases[] = {
      {4, {"ab", "cd"}, "abcd", false},
      {4, {"abc", "de", "f"}, "abcd", true},
      {4, {"abcd", ""}, "abcd", false},
      {4, {"abcd", "e"}, "abcd", true},
      {0, {""}, "", false},
      {0, {"x"}, "", true},
  };
  for (const auto& c : cases) {
    Capped capped(c.limit);
    for (const std::string& w : c.writes) EXPECT_EQ(capped.Write(w), w.size());
    EXPECT_EQ(capped.Bytes(), c.kept);
    EXPECT_EQ(capped.Over(), c.over) << c.kept;
  }
}

}  // namespace
}  // namespace vantrel::base
