// Golden files of the report forms and console pages, under
// tests/golden/<form>/: compared byte for byte, rewritten when
// VANTREL_UPDATE_GOLDEN=1.
#pragma once

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "internal/adapter/render/flow.hpp"
#include "internal/adapter/render/renderer.hpp"

namespace vantrel::adapter::render::testing {

inline void ExpectGolden(const std::string& form, const std::string& name, const std::string& got) {
  const std::string path = std::string(VANTREL_SOURCE_DIR) + "/tests/golden/" + form + "/" + name;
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

// The console pages' golden files.
inline void ExpectGolden(const std::string& name, const std::string& got) { ExpectGolden("terminal", name, got); }

// The page a render call hands its writer, which must come in exactly one
// write.
inline std::string Captured(const std::function<base::Error(const Writer&)>& render) {
  std::string page;
  int writes = 0;
  base::Error err = render([&](std::string_view p) {
    ++writes;
    page.append(p);
    return base::Error{};
  });
  EXPECT_FALSE(err);
  EXPECT_EQ(writes, 1);
  return page;
}

inline std::string Rendered(const Renderer& form, const core::report::Report& report) {
  return Captured([&](const Writer& writer) { return form.Render(writer, report); });
}

// A writer's failure is the form's answer: the very error, not a copy.
inline void ExpectWritersErrorComesBack(const Renderer& form, const core::report::Report& report) {
  const base::Error full = base::Error::New("no space left on device");
  EXPECT_TRUE(form.Render([&](std::string_view) { return full; }, report).SameAs(full));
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
