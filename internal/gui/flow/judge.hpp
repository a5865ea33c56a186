// Judging a finished run of vantrel into a report to draw or a trouble.
#pragma once

#include <string>
#include <string_view>

#include "internal/gui/flow/flow.hpp"
#include "internal/gui/flow/port.hpp"
#include "internal/gui/model/model.hpp"

namespace vantrel::gui::flow {

// The report schema this window draws.
inline constexpr std::string_view kSchema = "2.5";

// The first test that holds decides, from a missing program to a report
// without layers; every trouble carries the excerpt of standard error.
// `limit` is the run's time limit in seconds.
flow::Outcome judge(const Process& process, std::string_view version, double limit);

// At most 20 lines of what vantrel printed, cleaned up for the screen, with
// a closing note when there was more (`more`, or more lines).
std::string excerpt(std::string_view printed, bool more);

// The index of the layer the verdict names; 0 when it names none or one
// that is not there.
int opening(const model::Report& report);

}  // namespace vantrel::gui::flow
