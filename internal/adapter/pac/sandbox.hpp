// Runs one PAC script in a fresh JavaScript engine and asks its
// FindProxyForURL about one URL and host. Deterministic and bounded: a fixed
// random seed, a pinned clock for the helpers, few lookups, and limits on
// source, answer, entries, call depth, time and memory. Every way of failing
// becomes an outcome with a sentence; nothing is thrown at the caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/core/pac/result.hpp"

namespace vantrel::adapter::pac {

// The helpers as they are defined in the engine, in this order; lists of
// unanswered helpers follow it too.
inline constexpr std::array<std::string_view, 12> kHelperNames{
    "isPlainHostName", "dnsDomainIs",   "localHostOrDomainIs", "isResolvable",
    "isInNet",         "dnsResolve",    "myIpAddress",         "dnsDomainLevels",
    "shExpMatch",      "weekdayRange",  "dateRange",           "timeRange",
};

// A helper's place in kHelperNames; a name that is not there does not
// compile.
consteval std::size_t HelperIndex(std::string_view name) {
  for (std::size_t i = 0; i < kHelperNames.size(); ++i) {
    if (kHelperNames[i] == name) return i;
  }
  throw "not a helper name";
}

// Something that evaluates a PAC script: in this process or in a child.
class Evaluator {
 public:
  virtual ~Evaluator() = default;
  virtual core::pac::Result Evaluate(const base::Context& ctx, std::string_view source,
                                     std::string_view raw_url, std::string_view host) const = 0;
};

struct Sandbox final : Evaluator {
  core::pac::Ports Ports{};
  base::Duration Budget{};     // from the start of Evaluate
  std::uint64_t Ceiling = 0;   // heap growth allowed above the level before the script
  std::int64_t MaxSource = 0;  // bytes
  std::int64_t MaxStack = 0;   // call depth
  std::int64_t MaxLookups = 0;
  std::int64_t MaxAnswer = 0;  // bytes
  std::int64_t MaxDirectives = 0;

  // The context only adds a way to stop early; a cancelled context counts
  // as time spent.
  core::pac::Result Evaluate(const base::Context& ctx, std::string_view source,
                             std::string_view raw_url, std::string_view host) const override;
};

// A sandbox with the limits a diagnosis evaluates under (700 ms, 64 MiB of
// heap, a 1 MiB script, four lookups, ...) and no ports: the caller sets them.
Sandbox DiagnosisSandbox();

// The too_large result for a source over `maxSource` bytes, or nothing.
std::optional<core::pac::Result> Oversized(std::string_view source, std::int64_t maxSource);

// The sentence of a helper named in kHelperNames without being built.
base::Error errNoSuchHelper(std::string_view name);

}  // namespace vantrel::adapter::pac
