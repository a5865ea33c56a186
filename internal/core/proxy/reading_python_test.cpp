// urllib's reading, held against the python3 on this machine: the same list
// and host text must give the same answer here and in urllib itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

// Writes two lowercase hex digits per byte, so "*" becomes 2a and a tab or quote cannot disturb
// the Python literal it lands in. The unsigned char keeps bytes from 0x80 up from turning negative
// before they are formatted.
std::string hex(std::string_view s) {
  std::string out;
  for (unsigned char c : s) out += fmt::format("{:02x}", c);
  return out;
}

TEST(PythonReading, AgreesWithUrllib) {
  if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/python3";
  // Answers are matched to these pairs by position alone, so the script must be written in this
  // same order.
  const std::vector<std::pair<std::string_view, std::string_view>> cases{
      {"*", "build.lan"},          {" *", "build.lan"},          {"*,build.lan", "x.lan"},
      {"build.lan", "build.lan"},  {"build.lan", "ci.build.lan"}, {"build.lan", "badbuild.lan"},
      {"..build.lan", "ci.build.lan"}, {".build.lan", "build.lan"}, {"BUILD.LAN", "Ci.Build.Lan"},
      {"build.lan:8080", "build.lan:8080"}, {"build.lan:8080", "build.lan"},
      {"build.lan", "build.lan:8080"}, {"build.lan:8080", "build.lan:08080"},
      {"[::1]", "[::1]"},          {"::1", "[::1]"},              {"[::1]", "[::1]:8080"},
      {"2.3", "10.1.2.3"},         {"10.0.0.0/8", "10.1.2.3"},    {" , ,a", "a"},
      {".", "build.lan."},         {"lan", "build.lan:"},         {"build.lan", "build.lan:x"},
      {"\tbuild.lan\t", "build.lan"}, {"", "build.lan"},          {",", ""},
  };
  // mkstemp fills in the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char path[] = "/tmp/vantrel-urllib-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  {
    // The enclosing block ends the stream's life, which flushes and closes the script before
    // python3 opens it.
    std::ofstream script(path);
    script << "import urllib.request as u\nfor l, h in [\n";
    for (const auto& [list, host] : cases) script << fmt::format("  ('{}', '{}'),\n", hex(list), hex(host));
    script << "]:\n  print(1 if u.proxy_bypass_environment(bytes.fromhex(h).decode(), "
              "{'no': bytes.fromhex(l).decode()}) else 0)\n";
  }
  // The -I flag keeps PYTHON* variables and the user's site directory from changing the answers. A
  // popen stream must be closed with pclose, hence the deleter.
  std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(fmt::format("/usr/bin/python3 -I {}", path).c_str(), "r"),
                                            ::pclose);
  ASSERT_TRUE(out);
  std::string answers;
  // The int keeps EOF distinct from a 0xFF byte.
  for (int c; (c = std::fgetc(out.get())) != EOF;) {
    if (c != '\n') answers += static_cast<char>(c);
  }
  out.reset();
  ::unlink(path);
  // A script that stops early prints fewer digits; ending here keeps the loop below from indexing
  // past them.
  ASSERT_EQ(answers.size(), cases.size()) << answers;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(pythonBypass(cases[i].first, cases[i].second).Direct, answers[i] == '1')
        << "'" << cases[i].first << "' for " << cases[i].second;
  }
}

}  // namespace
}  // namespace vantrel::core::proxy
