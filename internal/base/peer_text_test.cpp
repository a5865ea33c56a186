/*
 * Checks CapPeerText at the edges of its limit, with sizes in bytes, and once with its default
 * limit. The limit covers only the kept text; the ending comes on top.
 */
#include "internal/base/peer_text.hpp"

#include <gtest/gtest.h>

namespace vantrel::base {
namespace {

TEST(PeerText, KeepsWhatFitsAndSaysHowMuchWasDropped) {
  const struct {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string want;
  } cases[] = {
      {"fits", "realm", 5, "realm"},
      {"empty", "", 0, ""},
      {"one byte over", "abcdef", 5, "abcde [… 1 more bytes]"},
      // "é" is two bytes; half of it is never kept.
      {"inside a character", "abcd\xc3\xa9xyz", 5, "abcd [… 5 more bytes]"},
      {"a character ends at the limit", "abc\xc3\xa9xyz", 5, "abc\xc3\xa9 [… 3 more bytes]"},
  };
  for (const auto& c : cases) EXPECT_EQ(CapPeerText(c.text, c.limit), c.want) << c.name;
}

TEST(PeerText, AThrownValueOf700KBKeepsFourKiB) {
  // The default limit of 4096 applies, which leaves 700000 - 4096 = 695904 bytes to report.
  const std::string capped = CapPeerText(std::string(700000, 'x'));
  EXPECT_EQ(capped, std::string(4096, 'x') + " [… 695904 more bytes]");
}

}  // namespace
}  // namespace vantrel::base
