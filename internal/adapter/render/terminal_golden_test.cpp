#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "internal/adapter/render/flow.hpp"
#include "internal/adapter/render/golden_test_support.hpp"
#include "internal/adapter/render/report_fixture_test_support.hpp"
#include "internal/adapter/render/terminal.hpp"

namespace vantrel::adapter::render {
namespace {

using testing::FullReport;
using testing::Rendered;

// Lines stay within the page, except a single long word or a fix command.
void ExpectWithinPage(const std::string& page) {
  std::size_t start = 0;
  while (start < page.size()) {
    std::size_t end = page.find('\n', start);
    std::string line = page.substr(start, end - start);
    start = end + 1;
    if (WidthOf(line) <= kPageWidth) continue;
    if (line.find("        run: ") == 0) continue;
    std::size_t lead = line.find_first_not_of(' ');
    EXPECT_EQ(line.find(' ', lead), std::string::npos) << "too wide: " << line;
  }
}

TEST(TerminalGolden, PlainReport) {
  std::string page = Rendered(Terminal{}, FullReport());
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
  ExpectWithinPage(page);
  testing::ExpectGolden("terminal", "report_plain.txt", page);
}

TEST(TerminalGolden, ColouredReport) {
  std::string page = Rendered(Terminal{ColorOn, GlyphUnicode}, FullReport());
  testing::ExpectGolden("terminal", "report_color.txt", page);
}

}  // namespace
}  // namespace vantrel::adapter::render
