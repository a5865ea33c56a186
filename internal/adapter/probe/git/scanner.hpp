// git's configuration file syntax, read byte by byte in one pass the way git
// itself reads it, so that a file git stops on stops here at the same line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::adapter::probe::git {

struct Entry {
  // Section, optional subsection and variable joined by dots; section and
  // variable lower-cased, the subsection in its own case.
  std::string key{};
  std::string value{};
  bool hasValue = false;  // an "=" was written
};

struct Parsed {
  std::vector<Entry> entries{};
  int line = 0;         // where the offending line began; 0 when all was read
  std::string error{};  // what was wrong there
};

Parsed ParseConfig(std::string_view data);

}  // namespace vantrel::adapter::probe::git
