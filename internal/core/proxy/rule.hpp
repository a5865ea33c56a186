// The named readings of a proxy exception list (NO_PROXY, the system stacks'
// bypass lists), and the place such a list is asked about.
#pragma once

#include <string>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/word.hpp"

namespace vantrel::core::proxy {

// One program's reading of an exception list. Every lookup answers empty for
// a word outside the 19.
class Rule : public base::Word<Rule> {
 public:
  using Word::Word;

  bool Valid() const;
  std::string Meaning() const;
  std::string Program() const;
  std::string ProgramKey() const;  // rules sharing a key are releases of one program
  std::string Versions() const;
  std::string Condition() const;  // a setting the program needs before it reads the list

  static const Rule NoProxyCurl, NoProxyDotnet, NoProxyDotnet11, NoProxyGo, NoProxyPython,
      NoProxyRequests, NoProxyRequests2_34, NoProxyNodeHTTP, NoProxyNodeHTTP24_16, NoProxyNodeFetch,
      NoProxyNodeFetch24_14_1, NoProxyNodeFetch26_8, NoProxyNodeFetch26_8_2, NoProxyNodeFetch26_11,
      WinINET, WinHTTP, NonProxyHosts, ExceptionsList, GnomeIgnoreHosts;
};
inline const Rule Rule::NoProxyCurl{"no_proxy_curl"};
inline const Rule Rule::NoProxyDotnet{"no_proxy_dotnet"};
inline const Rule Rule::NoProxyDotnet11{"no_proxy_dotnet_11"};
inline const Rule Rule::NoProxyGo{"no_proxy_go"};
inline const Rule Rule::NoProxyPython{"no_proxy_python"};
inline const Rule Rule::NoProxyRequests{"no_proxy_requests"};
inline const Rule Rule::NoProxyRequests2_34{"no_proxy_requests_2_34"};
inline const Rule Rule::NoProxyNodeHTTP{"no_proxy_node_http"};
inline const Rule Rule::NoProxyNodeHTTP24_16{"no_proxy_node_http_24_16"};
inline const Rule Rule::NoProxyNodeFetch{"no_proxy_node_fetch"};
inline const Rule Rule::NoProxyNodeFetch24_14_1{"no_proxy_node_fetch_24_14_1"};
inline const Rule Rule::NoProxyNodeFetch26_8{"no_proxy_node_fetch_26_8"};
inline const Rule Rule::NoProxyNodeFetch26_8_2{"no_proxy_node_fetch_26_8_2"};
inline const Rule Rule::NoProxyNodeFetch26_11{"no_proxy_node_fetch_26_11"};
inline const Rule Rule::WinINET{"wininet"};
inline const Rule Rule::WinHTTP{"winhttp"};
inline const Rule Rule::NonProxyHosts{"non_proxy_hosts"};
inline const Rule Rule::ExceptionsList{"exceptions_list"};
inline const Rule Rule::GnomeIgnoreHosts{"gnome_ignore_hosts"};

// The 14 NO_PROXY readings, in table order.
const std::vector<Rule>& NoProxyRules();
// The 14 NO_PROXY readings, then wininet, winhttp, non_proxy_hosts,
// exceptions_list and gnome_ignore_hosts.
const std::vector<Rule>& AllRules();
// The readings the proxy layer applies to the environment's NO_PROXY.
const std::vector<Rule>& EnvironmentRules();

// The place an exception list is asked about.
struct Target {
  std::string Scheme{};
  std::string Host{};  // without its port; an IPv6 address with or without brackets
  std::string Port{};  // exactly as the address wrote it; empty when it named none
};

// Why a reading decided as it did.
class Basis : public base::Word<Basis> {
 public:
  using Word::Word;
  // entry: an entry matched; no_entry: nothing did, so the proxy is used;
  // whole_value: the whole list was "*"; local: a built-in rule that holds
  // whatever the list says.
  static const Basis Entry, NoEntry, WholeValue, Local;
};
inline const Basis Basis::Entry{"entry"};
inline const Basis Basis::NoEntry{"no_entry"};
inline const Basis Basis::WholeValue{"whole_value"};
inline const Basis Basis::Local{"local"};

struct Decision {
  bool Direct = false;  // the target goes past the proxy
  std::string Entry{};  // the deciding entry as the reading split it; "*" for a whole value
  proxy::Basis Basis{};

  bool operator==(const Decision&) const = default;
};

extern const base::Error ErrUnknownRule;
extern const base::Error ErrNotASCII;
extern const base::Error ErrNoTarget;

// Whether `rule`'s reading of `list` sends `target` past the proxy. The only
// failures are an unknown rule, an empty host, and (for the readings that
// answer only for printable ASCII) a byte outside tab and 0x20-0x7E, tested
// in that order; on a failure the decision is the zero record.
base::Result<Decision> Decide(const Rule& rule, std::string_view list, const Target& target);
// Decide's Direct.
base::Result<bool> Bypasses(const Rule& rule, std::string_view list, const Target& target);

}  // namespace vantrel::core::proxy
