/*
 * Compares each function's result with the exact text expected, so slashes and dots left over show
 * up as failures. The table covers CleanPath; the other two functions are checked one call at a
 * time.
 */
#include "internal/base/path.hpp"

#include <gtest/gtest.h>

namespace vantrel::base {
namespace {

TEST(Path, CleanJoinAndDir) {
  struct Case {
    const char* in;
    const char* clean;
  } cases[] = {
      {"", "."},
      {"report.json", "report.json"},
      {"./report.json", "report.json"},
      {"/", "/"},
      {"/report.json", "/report.json"},
      {"//a///b/", "/a/b"},
      {"a/./b/../c", "a/c"},
      {"../../x", "../../x"},
      {"/../x", "/x"},
      {"out/", "out"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanPath(c.in), c.clean) << c.in;
  }
  EXPECT_EQ(DirPath("report.json"), ".");
  EXPECT_EQ(DirPath("/var/tmp/report.json"), "/var/tmp");
  EXPECT_EQ(DirPath("/report.json"), "/");
  EXPECT_EQ(DirPath("a//b/./c"), "a/b");
  // Nothing follows the last slash, so the empty text is the element dropped and out remains.
  EXPECT_EQ(DirPath("out/"), "out");
  EXPECT_EQ(JoinPath("/etc/ssl/", "certs"), "/etc/ssl/certs");
  EXPECT_EQ(JoinPath(".", "x"), "x");
  EXPECT_EQ(JoinPath("", "x"), "x");
  EXPECT_EQ(JoinPath("a", "../b"), "b");
}

}  // namespace
}  // namespace vantrel::base
