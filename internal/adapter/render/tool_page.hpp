// The console page of a tool's outcome, and the copy of an outcome that is
// safe to show or to put in a tool document.
#pragma once

#include <string>

#include "internal/base/instant.hpp"
#include "internal/core/status/status.hpp"
#include "internal/tool/spec/catalogue.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::adapter::render {

struct ToolPage {
  tool::spec::Tool Tool{};
  std::string Version{};  // the program version
  base::Instant EvaluatedAt{};
  tool::spec::Outcome Outcome{};
};

// The widest a fields block pads its value column to.
constexpr int kValueColumn = 40;

// A copy in which every free text is made visible; statuses, kinds and the
// data are kept. Block bodies keep their line feeds.
tool::spec::Outcome Shown(const tool::spec::Outcome& outcome);

}  // namespace vantrel::adapter::render
