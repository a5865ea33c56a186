/*
 * Looks a name up in hosts-file text and returns the addresses listed for it, in the order they
 * first appear.
 */
#include "internal/adapter/dns/hosts.hpp"

#include <algorithm>
#include <optional>

#include "internal/base/ip.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::dns {
namespace {

std::string_view WithoutFinalDot(std::string_view name) {
  // Only one dot is removed, so "host.example." and "host.example" compare equal.
  if (name.ends_with('.')) name.remove_suffix(1);
  return name;
}

// The blank-separated fields of one line, its comment left out.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t start = line.find_first_not_of(" \t\r\v\f");
    if (start == std::string_view::npos) return fields;
    line.remove_prefix(start);
    const std::size_t end = line.find_first_of(" \t\r\v\f");
    fields.push_back(line.substr(0, end));
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
}

}  // namespace

std::vector<std::string> HostsAddresses(std::string_view text, std::string_view name) {
  const std::string wanted = base::ToLower(WithoutFinalDot(name));
  std::vector<std::string> found;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::vector<std::string_view> fields = FieldsOf(text.substr(0, newline));
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // A line needs an address and at least one name; this also skips blank lines and comments.
    if (fields.size() < 2) continue;
    const std::optional<base::IP> ip = base::ParseIP(fields[0]);
    if (!ip) continue;
    const bool named = std::any_of(fields.begin() + 1, fields.end(), [&](std::string_view n) {
      return base::ToLower(WithoutFinalDot(n)) == wanted;
    });
    // The address is rewritten in one standard form before comparing, so two spellings of the same
    // IPv6 address are returned once.
    std::string address = base::IPText(*ip);
    if (named && std::ranges::find(found, address) == found.end()) found.push_back(std::move(address));
  }
  return found;
}

}  // namespace vantrel::adapter::dns
