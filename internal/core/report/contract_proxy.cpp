/*
 * Holds the rules for findings about proxies: configuration places, how those places differ,
 * automatic configuration scripts and proxy challenges. For three of these, breach first checks
 * who or what the body is about and then splits on a flag that says whether the reading, fetch or
 * question took place. If it did, the result must be complete and consistent; if not, the body
 * must give a reason and hold no result. The comparison of places has no such flag and needs at
 * least two named places.
 */
#include <algorithm>

#include <fmt/format.h>

#include "internal/core/report/contract.hpp"

namespace vantrel::core::report::contract {
namespace {

std::string unreadStackBreach(const ProxyStack& p) {
  if (p.Detail.empty()) {
    return "says a proxy configuration place could not be read and does not say why, which is a defect here rather "
           "than an answer about that machine";
  }
  // A server list is refused here even when it is empty, since that would already claim the place
  // lists none. Bypass rules are refused only when there are some.
  if (p.Servers || p.Selected || p.BypassSet || !p.Bypass.empty() || Filled(p.BypassRules) || !p.PACURL.empty() ||
      p.AutoDetect.Int() != 0) {
    return "says a proxy configuration place could not be read and reports what it held";
  }
  return {};
}

std::string readStackBreach(const ProxyStack& p) {
  if (p.Selected && !Filled(p.Servers)) return "names a proxy that applies to this target while listing none at all";
  // An exception list that is set but empty passes; text or rules without the flag do not.
  if (!p.BypassSet && (!p.Bypass.empty() || Filled(p.BypassRules))) {
    return "reads an exception list that this place does not hold";
  }
  // The list may be absent, so its presence is tested before it is dereferenced. An absent or
  // empty list breaks nothing.
  if (p.Servers && std::ranges::any_of(*p.Servers, [](const ProxyServer& s) { return s.Address.empty(); })) {
    return "lists a proxy with no address, which is nothing anybody could connect to";
  }
  if (p.BypassRules && std::ranges::any_of(*p.BypassRules, [](const ProxyBypassRule& r) { return r.Rule.empty(); })) {
    return "reports whether this target skips the proxy without naming the reading it used";
  }
  return {};
}

std::string fetchedScriptBreach(const PACScript& s) {
  // The outcome is required even when the script gave no directives, so that an empty answer is
  // still explained.
  if (s.Outcome.empty()) {
    return "reports an automatic configuration script that was fetched and never says what running it came to";
  }
  if (s.Selected && !Filled(s.Directives)) return "names the entry a client would follow while listing no entries at all";
  if (s.Directives && std::ranges::any_of(*s.Directives, [](const PACDirective& d) { return d.Kind.empty(); })) {
    return "lists an entry of a script's answer with no keyword, which is nothing anybody could act on";
  }
  return {};
}

std::string unfetchedScriptBreach(const PACScript& s) {
  if (s.Detail.empty()) {
    return "says an automatic configuration script could not be fetched and does not say why, which is a defect here "
           "rather than an answer about that machine";
  }
  // Unlike the server list of an unread place, an empty list of directives is tolerated here.
  if (!s.Outcome.empty() || !s.Answer.empty() || Filled(s.Directives) || s.Selected) {
    return "says an automatic configuration script could not be fetched and reports what it said";
  }
  return {};
}

std::string askedBreach(const ProxyChallenge& c) {
  if (c.Query.empty()) {
    return "reports what a proxy answered without saying which question it was asked, and the question decides what "
           "the answer means";
  }
  // Status 0 stands for no answer: it is refused here and is the only value notAskedBreach
  // accepts.
  if (c.Status == 0) return "says a proxy was asked and never says what it answered";
  // Schemes are optional, so an answer that offered none passes; one that is listed needs a name.
  if (c.Schemes && std::ranges::any_of(*c.Schemes, [](const ProxyAuthScheme& s) { return s.Scheme.empty(); })) {
    return "lists a way of authenticating with no scheme name, which is nothing anybody could act on";
  }
  return {};
}

std::string notAskedBreach(const ProxyChallenge& c) {
  if (c.Detail.empty()) {
    return "says a proxy was not asked and does not say why, which is a defect here rather than an answer about that "
           "machine";
  }
  // The question itself counts as a result too: a proxy that was not asked must not carry a query.
  if (!c.Query.empty() || c.Status != 0 || Filled(c.Schemes)) {
    return "says a proxy was not asked and reports what it answered";
  }
  return {};
}

}  // namespace

std::string breach(const ProxyStack& p) {
  if (p.Stack.empty()) return "carries what a proxy configuration says without saying which place said it";
  // Detail is demanded only of a place that could not be read; readStackBreach does not look at
  // it.
  return p.Read ? readStackBreach(p) : unreadStackBreach(p);
}

std::string breach(const StackDivergence& d) {
  if (d.Class.empty()) return "compares this machine's proxy configuration places without saying how they came out";
  // Count gives 0 for an absent list, so that case is refused here too, with "after reading 0 of
  // them" in the message.
  if (Count(d.Stacks) < 2) {
    return fmt::format(
        "reports how proxy configuration places differ after reading {} of them, and a difference needs two",
        Count(d.Stacks));
  }
  if (HasEmptyEntry(d.Stacks)) return "counts an unnamed place among the proxy configuration places it compared";
  return {};
}

std::string breach(const PACScript& s) {
  if (s.URL.empty()) {
    return "carries what an automatic configuration script says without saying where the script was";
  }
  if (!Filled(s.NamedBy)) {
    return "carries an automatic configuration script that nothing on this machine and nobody pointed at";
  }
  // Needs the test above, as HasEmptyEntry finds nothing wrong with a list that is absent or
  // empty.
  if (HasEmptyEntry(s.NamedBy)) return "counts an unnamed source among the things that pointed at this script";
  return s.Fetched ? fetchedScriptBreach(s) : unfetchedScriptBreach(s);
}

std::string breach(const ProxyChallenge& c) {
  if (c.Endpoint.empty()) return "carries what a proxy answered without saying which proxy answered it";
  if (!Filled(c.NamedBy)) return "carries a proxy endpoint that nothing on this machine and no script pointed at";
  if (HasEmptyEntry(c.NamedBy)) return "counts an unnamed source among the things that pointed at this proxy";
  // Asked means the question was put, so a proxy that was asked but has status 0 is a breach, not
  // a case for notAskedBreach.
  return c.Asked ? askedBreach(c) : notAskedBreach(c);
}

}  // namespace vantrel::core::report::contract
