// Small makers of lenses and scripts for the layer's tests.
#pragma once

#include <string>
#include <vector>

#include "internal/core/pac/directives.hpp"
#include "internal/core/proxy/layer_parts.hpp"

namespace vantrel::core::proxy::testing {

// Without a rule the lens is treated like the environment's, so an exception list added later is
// judged by several readings. Pass a rule to get the single reading of that stack.
inline Lens readLens(Stack stack, std::string servers, proxy::Rule rule = {}) {
  Lens l;
  l.Stack = std::move(stack);
  l.Source = "test";
  l.Read = true;
  l.Servers = ParseServerList(servers);
  l.Rule = std::move(rule);
  return l;
}

inline Lens withBypass(Lens l, std::string bypass) {
  l.Bypass = std::move(bypass);
  // bypassRulesOf looks at this flag, not at the text; without it the list would be ignored.
  l.BypassSet = true;
  return l;
}

inline Lens unreadLens(Stack stack) { return UnreadableLens(stack, "test", "it could not be read"); }

// A fetched script that answered `answer`.
inline ScriptAnswer answered(std::string answer) {
  ScriptAnswer a{.Fetched = true};
  a.Result.Outcome = pac::Outcome::Answered;
  // Raw and Directives come from the same text, so the two cannot drift apart in a test.
  a.Result.Raw = answer;
  a.Result.Directives = pac::ParseDirectives(answer);
  return a;
}

// For scripts that were fetched but gave no answer: Directives is left untouched, so there is no
// entry to choose.
inline ScriptAnswer ended(pac::Outcome outcome, std::string detail) {
  ScriptAnswer a{.Fetched = true};
  a.Result.Outcome = std::move(outcome);
  a.Result.Detail = std::move(detail);
  return a;
}

inline script scriptOf(std::string url, ScriptAnswer answer) {
  return script{.url = std::move(url), .namedBy = {"command_line"}, .answer = std::move(answer)};
}

}  // namespace vantrel::core::proxy::testing
