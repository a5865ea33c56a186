#include "internal/adapter/probe/git/paths.hpp"

#include <fmt/format.h>

namespace vantrel::adapter::probe::git {
namespace {

std::string WindowsKey(std::string_view path) {
  std::string key(path);
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  while (key.ends_with('\\')) key.pop_back();
  return key;
}

// HOMEDRIVE and HOMEPATH, unless they name the system folder, in which
// case USERPROFILE; git for Windows asks whether the first is a folder,
// which may mean reaching a network share, so that is not decided here.
Home WindowsHome(const Environment& env) {
  const bool systemFolder = [&] {
    if (!env.HomeDrive.Set || !env.HomePath.Set || !env.SystemRoot.Set) return false;
    return SameWindowsPath(env.HomeDrive.Value + env.HomePath.Value, env.SystemRoot.Value + "\\System32");
  }();
  if (env.HomeDrive.Set && !systemFolder) {
    if (!env.HomePath.Set) return {};
    const std::string candidate = env.HomeDrive.Value + env.HomePath.Value;
    if (env.UserProfile.Set && SameWindowsPath(env.UserProfile.Value, candidate)) return {candidate, true, ""};
    return {"", false,
            fmt::format("git's home directory is {} when that is a directory and {} otherwise, and this program does not look which - the first may be on a network share",
                        candidate, env.UserProfile.Set ? env.UserProfile.Value : "nothing")};
  }
  if (env.UserProfile.Set) return {env.UserProfile.Value, true, ""};
  return {};
}

}  // namespace

bool SameWindowsPath(std::string_view a, std::string_view b) { return WindowsKey(a) == WindowsKey(b); }

bool Windows(const Environment& env) { return env.Platform == "windows"; }

Home GitHome(const Environment& env) {
  if (env.Home.Set) return {env.Home.Value, true, ""};
  if (Windows(env)) return WindowsHome(env);
  return {};
}

std::string Native(const Environment& env, std::string path) {
  if (Windows(env)) {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
  return path;
}

bool Absolute(const Environment& env, std::string_view path) {
  if (!Windows(env)) return path.starts_with('/');
  if (path.starts_with('/') || path.starts_with('\\')) return true;
  return path.size() >= 2 && ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')) &&
         path[1] == ':';
}

std::string DirectoryOf(const Environment& env, std::string_view path) {
  const std::size_t at = path.find_last_of(Windows(env) ? "/\\" : "/");
  if (at == std::string_view::npos) return "";
  return std::string(path.substr(0, at + 1));
}

}  // namespace vantrel::adapter::probe::git
