// The three places Read asks, and what they share; for this package only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/adapter/proxyconf/proxyconf.hpp"

namespace vantrel::adapter::proxyconf {

// Each gives no lens when its place does not exist here.
std::optional<core::proxy::Lens> gnomePlace(const base::Context& ctx, const Ports& ports);
std::optional<core::proxy::Lens> etcEnvironmentPlace(const Ports& ports);
std::optional<core::proxy::Lens> systemdPlace(const Ports& ports);

// A file's whole text; nullopt when it does not exist.
base::Result<std::optional<std::string>> readText(const Ports& ports, const std::string& path);

// Variable assignments in the order first made; a later one of the same
// name replaces the value in place.
class variables {
 public:
  void set(std::string name, std::string value);
  void clear() { list_.clear(); }
  std::optional<std::string> get(std::string_view name) const;
  // One of the eight proxy variables is assigned, even to nothing.
  bool holdProxyVariable() const;

 private:
  std::vector<std::pair<std::string, std::string>> list_;
};

// The lens of a place that holds proxy variables, read as the environment is.
core::proxy::Lens variablesLens(const core::proxy::Stack& stack, std::string source, const variables& vars);

// The NAME=value lines of /etc/environment.
variables parseEnvironmentFile(std::string_view text);

// Applies the DefaultEnvironment= settings of one systemd manager file.
void applyManagerFile(std::string_view text, variables& env);
// A value cut into words as systemd cuts it (quotes removed, C escapes
// undone); the words before the first fault when it is malformed.
std::vector<std::string> systemdWords(std::string_view value);

// Values as gsettings prints them (GVariant text), nothing else around them
// but white space.
std::optional<std::string> gvariantString(std::string_view text);
std::optional<std::vector<std::string>> gvariantStrings(std::string_view text);
std::optional<std::int64_t> gvariantInt(std::string_view text);
std::optional<bool> gvariantBool(std::string_view text);

// Exactly `width` hexadecimal digits at the start of `text`.
std::optional<std::uint32_t> hexNumber(std::string_view text, std::size_t width);

}  // namespace vantrel::adapter::proxyconf
