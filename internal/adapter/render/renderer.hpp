// A report form: writes one whole report to a writer.
#pragma once

#include <functional>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/core/report/report.hpp"

namespace vantrel::adapter::render {

// Receives a whole page in one call; its error is the form's only error.
using Writer = std::function<base::Error(std::string_view page)>;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Builds the page in memory and hands it to the writer in one write, so a
  // failing writer never receives half a page. The writer's error is
  // returned unchanged.
  virtual base::Error Render(const Writer& writer, const core::report::Report& report) const = 0;
};

}  // namespace vantrel::adapter::render
