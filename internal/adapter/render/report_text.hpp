// What the text forms of a report (terminal, Markdown, HTML) write the same
// way: the fixed sentences, times and durations, and lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/base/duration.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"

namespace vantrel::adapter::render {

inline constexpr std::string_view kClosingWarning =
    "This report contains internal names and paths. Read it before pasting it anywhere.";
inline constexpr std::string_view kNothingSkipped = "nothing was skipped and nothing was left undetermined";

using core::report::Listed;

// The entries joined with ", ".
std::string Joined(const std::vector<std::string>& parts);

// RFC 3339 in UTC, whole seconds, with the letter Z.
std::string UTCSeconds(const base::Instant& t);

// The run's duration rounded to the millisecond, as 850ms, 1.5s or 2m3.25s.
std::string TookText(base::Duration d);

}  // namespace vantrel::adapter::render
