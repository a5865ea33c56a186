/*
 * Parses /etc/environment and turns a set of variables into a proxy lens. etcEnvironmentPlace gets
 * the text from readText, passes it through parseEnvironmentFile and returns a lens only when a
 * proxy variable is set. The systemd place shares readText, the variables type and variablesLens,
 * so a change to these affects both sources. An absent file and an unreadable one stay distinct
 * throughout: the first gives no lens, the second an unreadable lens carrying the reason.
 */
#include <algorithm>

#include <fmt/format.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/proxyconf/places.hpp"
#include "internal/core/machine/machine.hpp"

namespace vantrel::adapter::proxyconf {
namespace {

constexpr std::string_view etcEnvironment = "/etc/environment";

bool validName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\v\f";
  const std::size_t start = text.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

std::string_view unquoted(std::string_view value) {
  // Removes one matching pair only, so a value opening with one kind of quote and closing with the
  // other is kept whole. The size check stops a single quote character from counting as both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

void variables::set(std::string name, std::string value) {
  // Replacing in place keeps each name in the list once, so the last assignment wins.
  const auto it = std::ranges::find(list_, name, &std::pair<std::string, std::string>::first);
  if (it != list_.end()) {
    it->second = std::move(value);
  } else {
    list_.emplace_back(std::move(name), std::move(value));
  }
}

std::optional<std::string> variables::get(std::string_view name) const {
  const auto it = std::ranges::find(list_, name, &std::pair<std::string, std::string>::first);
  if (it == list_.end()) return std::nullopt;
  return it->second;
}

bool variables::holdProxyVariable() const {
  // A variable set to an empty value still counts as present.
  return std::ranges::any_of(core::machine::ProxyVariables(), [&](const std::string& n) { return get(n).has_value(); });
}

core::proxy::Lens variablesLens(const core::proxy::Stack& stack, std::string source, const variables& vars) {
  core::proxy::Lens lens = core::proxy::EnvironmentLens(
      [&vars](std::string_view name) { return vars.get(name); }, core::machine::ProxyVariables());
  lens.Stack = stack;
  lens.Source = std::move(source);
  return lens;
}

variables parseEnvironmentFile(std::string_view text) {
  variables vars;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    // Trims again after the seven characters of the prefix, so extra blanks before the name do no
    // harm.
    if (line.starts_with("export ")) line = trimmed(line.substr(7));
    const std::size_t eq = line.find('=');
    // Blanks before the equals sign make the name invalid, so "A =1" is skipped.
    if (eq == std::string_view::npos || !validName(line.substr(0, eq))) continue;
    vars.set(std::string(line.substr(0, eq)), std::string(unquoted(line.substr(eq + 1))));
  }
  return vars;
}

// Has three outcomes: the text, an empty optional when the file does not exist, or an error for
// other failures.
base::Result<std::optional<std::string>> readText(const Ports& ports, const std::string& path) {
  if (!ports.Open) return base::Fail(base::Error::New("no way to open files was supplied"));
  base::Result<file::StreamPtr> opened = ports.Open(path);
  if (!opened) {
    if (file::IsNotExist(opened.error())) return std::optional<std::string>{};
    return base::Fail(opened.error());
  }
  // The result is checked only after the stream is closed, so a failed read closes it too.
  base::Result<std::string> text = file::ReadAll(**opened);
  (void)(*opened)->Close();
  if (!text) return base::Fail(text.error());
  return std::optional<std::string>{std::move(*text)};
}

std::optional<core::proxy::Lens> etcEnvironmentPlace(const Ports& ports) {
  const base::Result<std::optional<std::string>> text = readText(ports, std::string(etcEnvironment));
  if (!text) {
    return core::proxy::UnreadableLens(
        core::proxy::Stack::EtcEnvironment, std::string(etcEnvironment),
        fmt::format("/etc/environment could not be read, so the variables it gives login sessions are unknown: {}",
                    text.error().Message()));
  }
  // The outer result was checked above; this tests the inner optional, empty when the file is
  // absent.
  if (!*text) return std::nullopt;
  const variables vars = parseEnvironmentFile(**text);
  if (!vars.holdProxyVariable()) return std::nullopt;
  return variablesLens(core::proxy::Stack::EtcEnvironment, std::string(etcEnvironment), vars);
}

}  // namespace vantrel::adapter::proxyconf
