// The pieces of layer L2 that Read, Ask and Challenge share; for this
// package only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "internal/core/proxy/proxy.hpp"

namespace vantrel::core::proxy {

// The target in sentences: scheme "://" host, or the host alone; never the
// port.
std::string describe(const Target& t);

// A URL without its user information, and whether some was cut off (an
// empty user part is cut off without being flagged).
std::pair<std::string, bool> withoutCredentials(std::string_view raw);

// Whether each reading of a lens's exception list sends the target past its
// proxy; absent when the lens holds no list or no reading answered.
report::OptionalList<report::ProxyBypassRule> bypassRulesOf(const Lens& lens, const Target& t);
bool bypassedEverywhere(const std::vector<report::ProxyBypassRule>& rows);

report::Finding findingFor(const Lens& lens, const Target& t);
report::Finding divergenceFinding(const std::vector<Lens>& lenses, Divergence d);
report::Finding scriptFinding(const script& s, const Target& t);

bool settled(const script& s);
std::optional<pac::Directive> firstUsable(const script& s);

struct grade {
  status::Status Status;
  status::Reason Reason;
  std::string Detail;
};
grade gradeOf(const std::vector<Lens>& lenses, const std::vector<script>& scripts, const Target& t);

std::vector<Endpoint> endpointsOf(const std::vector<Lens>& lenses, const std::vector<script>& scripts,
                                  const Target& t);

}  // namespace vantrel::core::proxy
