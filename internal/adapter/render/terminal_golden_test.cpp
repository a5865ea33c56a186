/*
 * Holds the full report page to two stored pages, one plain and one coloured.
 */
#include <string>

#include <gtest/gtest.h>

#include "internal/adapter/render/golden_test_support.hpp"
#include "internal/adapter/render/report_fixture_test_support.hpp"
#include "internal/adapter/render/terminal.hpp"

namespace vantrel::adapter::render {
namespace {

using testing::FullReport;
using testing::Rendered;

// A default Terminal paints nothing, so a single escape byte anywhere fails the test before the
// page is compared with the stored one.
TEST(TerminalGolden, PlainReport) {
  std::string page = Rendered(Terminal{}, FullReport());
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
  testing::ExpectWithinPage(page);
  testing::ExpectGolden("report_plain.txt", page);
}

TEST(TerminalGolden, ColouredReport) {
  std::string page = Rendered(Terminal{ColorOn, GlyphUnicode}, FullReport());
  testing::ExpectGolden("report_color.txt", page);
}

}  // namespace
}  // namespace vantrel::adapter::render
