// Python's urllib and the requests library (which pip carries).
#include <algorithm>

#include "internal/base/utf8.hpp"
#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {
namespace {

// urllib's _splitport: the host before a last ":" followed by digits or by
// nothing at all ("h:" gives "h", as urllib itself does).
std::string_view pythonSplitPort(std::string_view host) {
  const std::size_t colon = host.rfind(':');
  if (colon == std::string_view::npos) return host;
  const std::string_view port = host.substr(colon + 1);
  if (port.empty() || allDigits(port)) return host.substr(0, colon);
  return host;
}

bool dottedSuffix(std::string_view text, std::string_view name) {
  return text.size() > name.size() && text.ends_with(name) && text[text.size() - name.size() - 1] == '.';
}

// Python's int() of a decimal text: a sign, digits with single underscores
// between them; nullopt for anything else or a value past 2^63.
std::optional<std::int64_t> pythonInt(std::string_view text) {
  text = base::TrimSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '_' || text.back() == '_' || text.find("__") != std::string_view::npos) {
    return std::nullopt;
  }
  std::string plain;
  std::ranges::copy_if(text, std::back_inserter(plain), [](char c) { return c != '_'; });
  const std::optional<std::uint64_t> value = digits(plain, std::uint64_t{1} << 62);
  if (!value) return std::nullopt;
  return negative ? -static_cast<std::int64_t>(*value) : static_cast<std::int64_t>(*value);
}

std::optional<network> requestsNetwork(std::string_view part) {
  if (std::ranges::count(part, '/') != 1) return std::nullopt;
  const std::size_t slash = part.find('/');
  const std::optional<std::int64_t> bits = pythonInt(part.substr(slash + 1));
  if (!bits || *bits < 1 || *bits > 32) return std::nullopt;
  const std::optional<base::IP> address = looseIPv4(part.substr(0, slash));
  if (!address) return std::nullopt;
  return network{*address, static_cast<int>(*bits)};
}

bool requestsNameMatches(std::string_view part, std::string_view hostname, std::string_view withPort,
                         bool dotBoundary) {
  if (!dotBoundary) return hostname.ends_with(part) || withPort.ends_with(part);
  part.remove_prefix(std::min(part.find_first_not_of('.'), part.size()));
  return hostname == part || withPort == part || dottedSuffix(hostname, part) || dottedSuffix(withPort, part);
}

Decision requestsLoop(std::string_view list, const std::string& hostname, std::string_view port, bool dotBoundary) {
  std::string spaceless;
  std::ranges::copy_if(list, std::back_inserter(spaceless), [](char c) { return c != ' '; });
  std::vector<std::string_view> parts = splitEvery(spaceless, ',');
  std::erase_if(parts, [](std::string_view p) { return p.empty(); });
  if (const std::optional<base::IP> address = looseIPv4(hostname)) {
    for (std::string_view part : parts) {
      const std::optional<network> net = requestsNetwork(part);
      if (net ? prefixContains(net->address, net->bits, *address) : part == hostname) return matched(part);
    }
    return unmatched();
  }
  port.remove_prefix(std::min(port.find_first_not_of('0'), port.size()));
  const std::string withPort = port.empty() ? hostname : hostname + ":" + std::string(port);
  for (std::string_view part : parts) {
    if (requestsNameMatches(part, hostname, withPort, dotBoundary)) return matched(part);
  }
  return unmatched();
}

}  // namespace

Decision pythonBypass(std::string_view list, std::string_view rawHost) {
  if (list == "*") return wholeValue();
  const std::string host = lower(rawHost);
  const std::string_view hostOnly = pythonSplitPort(host);
  for (std::string_view part : splitEvery(list, ',')) {
    const std::string_view trimmed = base::TrimSpace(part);
    if (trimmed.empty()) continue;
    std::string_view dotless = trimmed;
    dotless.remove_prefix(std::min(dotless.find_first_not_of('.'), dotless.size()));
    const std::string name = lower(dotless);
    if (hostOnly == name || host == name || dottedSuffix(hostOnly, name) || dottedSuffix(host, name)) {
      return matched(trimmed);
    }
  }
  return unmatched();
}

Decision bypassNoProxyPython(std::string_view list, const Target& t) {
  std::string host(unwrap(t.Host));
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  if (!t.Port.empty()) host += ":" + t.Port;
  return pythonBypass(list, host);
}

Decision bypassNoProxyRequests(std::string_view list, const Target& t, bool dotBoundary) {
  const std::string hostname = lower(unwrap(t.Host));
  const Decision d = requestsLoop(list, hostname, t.Port, dotBoundary);
  return d.Direct ? d : pythonBypass(list, hostname);
}

}  // namespace vantrel::core::proxy
