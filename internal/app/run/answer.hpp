// What a layer gives the run, and the table of layer entries the run walks.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "internal/base/context.hpp"
#include "internal/core/layer/layer.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::app::run {

struct Answer {
  core::status::Status Status{};
  core::status::Reason Reason{};  // empty when none
  std::string Detail{};
  core::report::OptionalList<core::report::Finding> Findings{};
};

// One layer's entry. The context carries the layer's deadline when it has one.
using Layer = std::function<Answer(const base::Context& ctx)>;

using Layers = std::map<core::layer::ID, Layer>;

// Any layer's result as an answer: its status, reason, detail and findings.
template <class R>
Answer answerOf(const R& result) {
  return Answer{result.Status, result.Reason, result.Detail, result.Findings};
}

}  // namespace vantrel::app::run
