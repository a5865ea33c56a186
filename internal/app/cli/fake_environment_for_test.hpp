// A record of live operations that touches nothing: it keeps what the
// command writes and answers from fixed values.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "internal/app/cli/environment.hpp"

namespace vantrel::app::cli {

struct Captured {
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;
  base::Error stdoutFailure;
  base::Error fileFailure;
  std::map<std::string, std::string> variables;
};

inline Environment FakeEnvironment(Captured& c) {
  Environment env;
  env.stdout = [&c](std::string_view text) {
    if (c.stdoutFailure) return c.stdoutFailure;
    c.out += text;
    return base::Error{};
  };
  env.stderr = [&c](std::string_view text) {
    c.err += text;
    return base::Error{};
  };
  // Colour and marks wherever asked, so that a page without them shows
  // that the console was not consulted.
  env.capability = [](bool) {
    return adapter::render::Capability{adapter::render::ColorOn, adapter::render::GlyphUnicode};
  };
  env.now = [] { return base::Instant::FromUnix(1'800'000'000); };
  env.platform = core::report::Platform{"linux", "amd64", core::report::Tristate::Undetermined};
  env.privilege = core::report::PrivilegeLevel::User;
  env.lookupEnv = [&c](std::string_view name) -> std::optional<std::string> {
    auto it = c.variables.find(std::string(name));
    if (it == c.variables.end()) return std::nullopt;
    return it->second;
  };
  env.writeFile = [&c](const std::string& path, std::string_view bytes) {
    if (c.fileFailure) return c.fileFailure;
    c.files[path] = std::string(bytes);
    return base::Error{};
  };
  env.queryID = [] { return std::uint16_t{0x1234}; };
  return env;
}

}  // namespace vantrel::app::cli
