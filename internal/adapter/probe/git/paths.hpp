// Where git looks for the user's files, and how it reads the paths its
// configuration names, on Linux and, for platform "windows", as git for
// Windows does.
#pragma once

#include <string>
#include <string_view>

#include "internal/adapter/probe/git/environment.hpp"

namespace vantrel::adapter::probe::git {

// git's home folder: a path, or none, or none with the sentence saying why
// it cannot be told.
struct Home {
  std::string path;
  bool known = false;
  std::string why;
};
Home GitHome(const Environment& env);

// Equal once forward slashes are backslashes and trailing backslashes are
// gone, without regard to letter case.
bool SameWindowsPath(std::string_view a, std::string_view b);

bool Windows(const Environment& env);
// Forward slashes turned into backslashes on "windows"; as it is elsewhere.
std::string Native(const Environment& env, std::string path);
bool Absolute(const Environment& env, std::string_view path);
// The path up to and including its last separator; empty when it has none.
std::string DirectoryOf(const Environment& env, std::string_view path);

}  // namespace vantrel::adapter::probe::git
