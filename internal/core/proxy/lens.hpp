// What one place that keeps proxy settings holds, how its server entries are
// read, and how the places compare. The environment's lens is read here
// (EnvironmentLens); the system stacks' lenses come from the platform reader.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/core/proxy/rule.hpp"
#include "internal/core/proxy/vocabulary.hpp"

namespace vantrel::core::proxy {

// One proxy a place names.
struct Server {
  std::string Protocol{};           // lower case: the URL scheme it serves; empty: every scheme
  std::string Scheme{};             // lower case: how to talk to the proxy; empty when not said
  std::string Address{};            // host and port as written, without user information or path
  bool CarriedCredentials = false;  // user information was there and was removed

  bool IsDefault() const { return Protocol.empty(); }
};

struct Lens {
  proxy::Stack Stack{};
  std::string Source{};  // where it was read
  bool Read = false;     // when false only Stack, Source and Detail are set
  std::string Detail{};
  // The proxies named, in the place's order; present and empty for a read
  // place that names none.
  std::optional<std::vector<Server>> Servers{};
  std::string Bypass{};  // the exception list exactly as held
  bool BypassSet = false;
  proxy::Rule Rule{};    // the reading of Bypass; empty for the environment
  std::string PACURL{};  // as held, user information included
  Tristate AutoDetect{};

  bool NamesAProxy() const { return Servers && !Servers->empty(); }
};

// A place that could not be read: only these three fields are set.
Lens UnreadableLens(const proxy::Stack& stack, std::string source, std::string detail);

// A variable's value, or nothing when it is not set.
using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

// The environment's lens, read from `names` (lower- and upper-case pairs,
// the lower one winning when both are set and not empty).
Lens EnvironmentLens(const Lookup& lookup, const std::vector<std::string>& names);

// Server entries separated by ";" or white space, such as
// "http=a:3128;https=b:3129" or "socks5://u:p@c:1080"; user information and
// paths are cut off, entries with no address dropped.
std::vector<Server> ParseServerList(std::string_view text);
// The server for a URL scheme: the first for exactly that protocol, else the
// first that serves every scheme.
std::optional<Server> ServerFor(const std::vector<Server>& servers, std::string_view protocol);

// How the lenses that were read compare; false when fewer than two were.
std::pair<Divergence, bool> Compare(const std::vector<Lens>& lenses);

}  // namespace vantrel::core::proxy
