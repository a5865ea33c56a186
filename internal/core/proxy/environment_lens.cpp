/*
 * Builds one lens from the proxy environment variables, using a lookup and a list of names that
 * the caller supplies. The names are first grouped so that both spellings of a variable are judged
 * together. Each group then yields one value, which becomes either the bypass list or a server
 * entry, and remarks about how runtimes differ are gathered into Detail.
 */
#include <algorithm>

#include "internal/base/utf8.hpp"
#include "internal/core/proxy/lens.hpp"
#include "internal/core/proxy/server_entry.hpp"

namespace vantrel::core::proxy {
namespace {

constexpr std::string_view environmentSource = "the proxy environment variables this process was started with";

// The lower- and upper-case spellings of one variable, such as http_proxy
// and HTTP_PROXY; either may be missing.
struct pair {
  // The folded name without its suffix, so both http_proxy and HTTP_PROXY give http.
  std::string token;
  std::string lowerName, upperName;
};

std::vector<pair> pairsOf(const std::vector<std::string>& names) {
  constexpr std::string_view suffix = "_proxy";
  std::vector<pair> pairs;
  for (const std::string& name : names) {
    const std::string folded = base::AsciiLower(name);
    // The size test also rejects a name that is only the suffix, which would leave an empty token.
    if (folded.size() <= suffix.size() || !folded.ends_with(suffix)) continue;
    const std::string token = folded.substr(0, folded.size() - suffix.size());
    auto it = std::ranges::find(pairs, token, &pair::token);
    if (it == pairs.end()) it = pairs.insert(pairs.end(), pair{token, "", ""});
    // Only the all-lower and all-upper spellings are recorded; a mixed one such as Http_Proxy
    // fills neither name.
    if (name == folded) {
      it->lowerName = name;
    } else if (name == base::ToUpper(name)) {
      it->upperName = name;
    }
  }
  return pairs;
}

}  // namespace

// Fills in only the stack, source and detail. Read and Servers keep their defaults, and callers
// tell such a lens apart by Read.
Lens UnreadableLens(const proxy::Stack& stack, std::string source, std::string detail) {
  Lens lens;
  lens.Stack = stack;
  lens.Source = std::move(source);
  lens.Detail = std::move(detail);
  return lens;
}

Lens EnvironmentLens(const Lookup& lookup, const std::vector<std::string>& names) {
  if (!lookup) {
    return UnreadableLens(Stack::Environment, std::string(environmentSource),
                          "no way to read the environment was supplied, so nothing this process was started with "
                          "could be established");
  }
  Lens lens;
  lens.Stack = Stack::Environment;
  lens.Source = std::string(environmentSource);
  lens.Read = true;
  // An engaged but empty list says the place was read and held no servers, unlike a lens whose
  // list was never set.
  lens.Servers.emplace();
  std::vector<std::string> notes;
  for (const pair& p : pairsOf(names)) {
    const std::optional<std::string> lowerValue = p.lowerName.empty() ? std::nullopt : lookup(p.lowerName);
    const std::optional<std::string> upperValue = p.upperName.empty() ? std::nullopt : lookup(p.upperName);
    const std::string low = lowerValue.value_or(""), up = upperValue.value_or("");
    // An empty value counts as unset here: with http_proxy empty and HTTP_PROXY set to a:80, the
    // upper-case value is used. If both hold text, the lower-case one wins.
    const bool upperWon = low.empty() && !up.empty();
    const std::string& value = upperWon ? up : low;
    if (!low.empty() && !up.empty() && low != up) {
      notes.push_back(p.lowerName + " and " + p.upperName +
                      " are both set and name different proxies, and the lower case one is the one curl and .NET "
                      "use while Go uses the upper case one");
    }
    // Cannot fire together with the note above, which needs both values to be non-empty, while
    // this one needs the lower-case value to be empty.
    if (upperWon && p.token == "http") {
      notes.push_back(p.upperName +
                      " is the spelling in use and curl honours this one in lower case only, so curl sends http "
                      "requests direct where Go and .NET go through the proxy");
    }
    if (p.token == "no") {
      // Tests presence, not content, so a no_proxy that is set but empty still counts as set.
      lens.BypassSet = lowerValue.has_value() || upperValue.has_value();
      lens.Bypass = value;
      continue;
    }
    if (std::optional<Server> s = parseServer(value)) {
      // all_proxy is not tied to one scheme, so its Protocol is left empty.
      s->Protocol = p.token == "all" ? "" : p.token;
      lens.Servers->push_back(std::move(*s));
    }
  }
  for (const std::string& note : notes) lens.Detail += (lens.Detail.empty() ? "" : "; ") + note;
  return lens;
}

}  // namespace vantrel::core::proxy
