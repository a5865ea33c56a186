// Golden files of the report forms: compared byte for byte, rewritten when
// VANTREL_UPDATE_GOLDEN=1.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vantrel::adapter::render::testing {

inline void ExpectGolden(const std::string& name, const std::string& got,
                         const std::string& folder = "terminal") {
  const std::string path = std::string(VANTREL_SOURCE_DIR) + "/tests/golden/" + folder + "/" + name;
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

}  // namespace vantrel::adapter::render::testing
