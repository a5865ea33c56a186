#include "internal/tool/jsontext/byte_runs.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vantrel::tool::jsontext::detail {
namespace {

// Each run function, a byte it must pass over and the bytes it must stop
// at, placed at every position around the sixteen-byte blocks.
TEST(ByteRuns, StopAtTheFirstMarkedByteWhereverItFalls) {
  using Run = std::function<std::size_t(const char*, std::size_t, std::size_t)>;
  struct Case {
    std::string name;
    Run run;
    char filler;
    std::string stops;
    std::string passes;  // bytes that must not stop it
  };
  const Case cases[] = {
      {"white space", SpaceEnd, ' ', std::string("a{\"\0\x80", 5), " \n\t\r"},
      {"string text", StringTextEnd, 'a', std::string("\"\\\0\x1F\n", 5), "\x7F\x80\xFF /<&"},
      {"verbatim text", VerbatimEnd, 'a', std::string("\"\\<>&\0\x1F\x7F\x80\xE2\xFF", 11),
       " ~/'"},
  };
  for (const Case& c : cases) {
    for (std::size_t n = 0; n <= 40; ++n) {
      const std::string plain(n, c.filler);
      EXPECT_EQ(c.run(plain.data(), 0, n), n) << c.name << " over " << n;
      for (std::size_t at = 0; at < n; ++at) {
        for (char stop : c.stops) {
          std::string text = plain;
          text[at] = stop;
          EXPECT_EQ(c.run(text.data(), 0, n), at) << c.name << ", byte " << int(stop) << " at " << at;
          EXPECT_EQ(c.run(text.data(), at + 1, n), n) << c.name << " after " << at;
        }
        for (char pass : c.passes) {
          std::string text = plain;
          text[at] = pass;
          EXPECT_EQ(c.run(text.data(), 0, n), n) << c.name << ", byte " << int(pass) << " at " << at;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantrel::tool::jsontext::detail
