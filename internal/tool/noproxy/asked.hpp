// Every reading's answer for one address, which the check, the record and
// the page are made from.
#pragma once

#include <string>
#include <vector>

#include "internal/core/proxy/rule.hpp"
#include "internal/tool/jsontext/value.hpp"
#include "internal/tool/noproxy/read.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::noproxy {

struct Answer {
  core::proxy::Rule rule{};
  core::proxy::Decision decision{};
};

struct Asked {
  Address address{};
  std::vector<Answer> answers{};  // in NoProxyRules order
};

// How many programs (readings sharing a program key) go directly with
// every reading, through the proxy with every one, or either way by release.
struct Programs {
  int direct = 0;
  int proxied = 0;
  int mixed = 0;
  int total = 0;
};

Programs ProgramsOf(const Asked& asked);
// The host as written, in brackets when it is an IPv6 address.
std::string ShownHost(const Asked& asked);
spec::Check Agreement(const Asked& asked);
jsontext::Value DataOf(const Asked& asked);
std::vector<spec::Block> ViewOf(const Asked& asked);

}  // namespace vantrel::tool::noproxy
