// Golden files of the console pages: compared byte for byte, rewritten when
// VANTREL_UPDATE_GOLDEN=1.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "internal/adapter/render/flow.hpp"

namespace vantrel::adapter::render::testing {

inline void ExpectGolden(const std::string& name, const std::string& got) {
  const std::string path = std::string(VANTREL_SOURCE_DIR) + "/tests/golden/terminal/" + name;
  const char* update = std::getenv("VANTREL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << got;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden file " << path << " (VANTREL_UPDATE_GOLDEN=1 writes it)";
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str()) << "differs from " << path;
}

// Lines stay within the page, except a single long word or a fix command.
inline void ExpectWithinPage(const std::string& page) {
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

}  // namespace vantrel::adapter::render::testing
