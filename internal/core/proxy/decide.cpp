/*
 * Answers whether a proxy exception list sends a target direct, read the way one named rule reads
 * it. Decide finds the rule in a table that pairs a matching function with a flag for ASCII-only
 * text, checks the target and the text, and hands both to that function; Bypasses keeps just the
 * yes or no. Wrappers around some functions fold the target first, while the list reaches each
 * function as it was written.
 */
#include <functional>
#include <map>

#include <fmt/format.h>

#include "internal/base/quote.hpp"
#include "internal/core/proxy/bypass.hpp"

namespace vantrel::core::proxy {

const base::Error ErrUnknownRule =
    base::Error::New("a proxy exception list can only be read under one of the rules in proxy.AllRules");
const base::Error ErrNotASCII = base::Error::New("this reading of NO_PROXY answers only for printable ASCII text");
const base::Error ErrNoTarget = base::Error::New("a proxy exception list is asked about a host, and none was given");

namespace {

using readingFunc = std::function<Decision(std::string_view, const Target&)>;

struct reading {
  readingFunc decide;
  bool asciiOnly = false;
};

// CI.LAN becomes ci.lan and [::1] becomes ::1, while the port stays as written. The size test also
// keeps front() and back() off an empty host.
Target foldCase(const Target& t) {
  std::string host = lower(t.Host);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return Target{lower(t.Scheme), std::move(host), t.Port};
}

Target normalise(const Target& t) {
  Target folded = foldCase(t);
  folded.Host = std::string(trimTrailingDot(folded.Host));
  return folded;
}

// Leaves a trailing dot on the host, so under NoProxyDotnet the entry build.lan does not match a
// host written with a final dot.
readingFunc caseFolded(Decision (*f)(std::string_view, const Target&)) {
  return [f](std::string_view list, const Target& t) { return f(list, foldCase(t)); };
}

readingFunc normalised(Decision (*f)(std::string_view, const Target&)) {
  return [f](std::string_view list, const Target& t) { return f(list, normalise(t)); };
}

readingFunc undiciReading(undiciFeatures features) {
  return [features](std::string_view list, const Target& t) { return bypassNoProxyUndici(list, t, features); };
}

// Each reading marked false gets its target folded by a wrapper; each marked true gets it exactly
// as the caller wrote it, brackets and capitals included. A rule with no row here is refused by
// Decide as unknown.
const std::map<std::string, reading, std::less<>>& readings() {
  static const std::map<std::string, reading, std::less<>> table{
      {Rule::NoProxyCurl.String(), {normalised(bypassNoProxyCurl), false}},
      {Rule::NoProxyDotnet.String(),
       {caseFolded([](std::string_view l, const Target& t) { return bypassNoProxyDotNet(l, t, false); }), false}},
      {Rule::NoProxyDotnet11.String(),
       {caseFolded([](std::string_view l, const Target& t) { return bypassNoProxyDotNet(l, t, true); }), false}},
      {Rule::NoProxyGo.String(), {bypassNoProxyGo, true}},
      {Rule::NoProxyPython.String(), {bypassNoProxyPython, true}},
      {Rule::NoProxyRequests.String(),
       {[](std::string_view l, const Target& t) { return bypassNoProxyRequests(l, t, false); }, true}},
      {Rule::NoProxyRequests2_34.String(),
       {[](std::string_view l, const Target& t) { return bypassNoProxyRequests(l, t, true); }, true}},
      {Rule::NoProxyNodeHTTP.String(),
       {[](std::string_view l, const Target& t) { return bypassNoProxyNodeHTTP(l, t, false); }, true}},
      {Rule::NoProxyNodeHTTP24_16.String(),
       {[](std::string_view l, const Target& t) { return bypassNoProxyNodeHTTP(l, t, true); }, true}},
      {Rule::NoProxyNodeFetch.String(), {undiciReading({}), true}},
      {Rule::NoProxyNodeFetch24_14_1.String(), {undiciReading({.apex = true}), true}},
      {Rule::NoProxyNodeFetch26_8.String(), {undiciReading({.apex = true, .bareIPv6 = true}), true}},
      {Rule::NoProxyNodeFetch26_8_2.String(),
       {undiciReading({.apex = true, .bareIPv6 = true, .trailingDot = true}), true}},
      {Rule::NoProxyNodeFetch26_11.String(),
       {undiciReading({.apex = true, .bareIPv6 = true, .trailingDot = true, .wildcard = true}), true}},
      {Rule::WinINET.String(), {normalised(bypassWinINET), false}},
      {Rule::WinHTTP.String(), {normalised(bypassWinHTTP), false}},
      {Rule::NonProxyHosts.String(), {normalised(bypassNonProxyHosts), false}},
      {Rule::ExceptionsList.String(), {normalised(bypassExceptionsList), false}},
      {Rule::GnomeIgnoreHosts.String(), {caseFolded(bypassGnomeIgnoreHosts), false}},
  };
  return table;
}

bool printableASCII(std::string_view text) {
  // A tab passes, while a line break, 0x7F and each byte of a non-ASCII UTF-8 character fail.
  for (unsigned char c : text) {
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
  }
  return true;
}

}  // namespace

base::Result<Decision> Decide(const Rule& rule, std::string_view list, const Target& target) {
  const auto found = readings().find(rule.String());
  if (found == readings().end()) {
    return base::Fail(base::Error::Wrap(fmt::format("{}: {}", ErrUnknownRule.Message(), base::Quote(rule.String())),
                                        ErrUnknownRule));
  }
  // Normalised just for this test, so [] counts as no host under every rule; the target handed on
  // below is the one given.
  if (normalise(target).Host.empty()) return base::Fail(ErrNoTarget);
  const reading& r = found->second;
  if (r.asciiOnly && !(printableASCII(list) && printableASCII(target.Host) && printableASCII(target.Port))) {
    return base::Fail(ErrNotASCII);
  }
  return r.decide(list, target);
}

// An error is passed on rather than read as false, so a caller can tell an unanswered question
// from a target the list does not cover.
base::Result<bool> Bypasses(const Rule& rule, std::string_view list, const Target& target) {
  base::Result<Decision> d = Decide(rule, list, target);
  if (!d) return base::Fail(d.error());
  return d->Direct;
}

}  // namespace vantrel::core::proxy
