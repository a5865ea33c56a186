/*
 * Checks the status table through the public functions: both marks and the painted text of each
 * row, then mode values that are neither enumerator.
 */
#include "internal/adapter/render/appearance.hpp"

#include <gtest/gtest.h>

namespace vantrel::adapter::render {
namespace {

TEST(Appearance, MarksAndColoursOfEachStatus) {
  struct Row {
    const char* status;
    const char* unicode;
    const char* ascii;
    const char* painted;
  };
  const Row rows[] = {
      {"FAIL", "\u2718", "x", "\x1b[31mt\x1b[0m"},
      {"WARN", "!", "!", "\x1b[33mt\x1b[0m"},
      {"UNKNOWN", "?", "?", "\x1b[34mt\x1b[0m"},
      {"PASS", "\u2714", "+", "\x1b[32mt\x1b[0m"},
      // Outside the table: two-wide marks, never painted.
      {"Pass", "??", "??", "t"},
      {"", "??", "??", "t"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.status);
    EXPECT_EQ(Marker(Of(r.status), GlyphUnicode), r.unicode);
    EXPECT_EQ(Marker(Of(r.status), GlyphASCII), r.ascii);
    EXPECT_EQ(MarkerOf(r.status), r.unicode);
    EXPECT_EQ(Paint(r.status, ColorOn, "t"), r.painted);
    // With colour off, even a status that has a colour must give the bare text.
    EXPECT_EQ(Paint(r.status, ColorOff, "t"), "t");
  }
}

TEST(Appearance, OnlyModeOneCounts) {
  // Both enums have int as their fixed underlying type, so casting 2 is well defined and tests a
  // value without an enumerator.
  EXPECT_EQ(Paint("FAIL", static_cast<ColorMode>(2), "t"), "t");
  EXPECT_EQ(Marker(Of("FAIL"), static_cast<GlyphMode>(2)), "x");
}

}  // namespace
}  // namespace vantrel::adapter::render
