/*
 * Shared one-line formatters: times are moved to UTC and durations rounded before they are
 * spelled, and an empty list joins to an empty text.
 */
#include "internal/adapter/render/report_text.hpp"

#include <fmt/format.h>

namespace vantrel::adapter::render {

std::string Joined(const std::vector<std::string>& parts) { return fmt::format("{}", fmt::join(parts, ", ")); }

std::string UTCSeconds(const base::Instant& t) { return base::FormatRFC3339(t.UTC()); }

std::string TookText(base::Duration d) { return base::DurationText(base::RoundToMillisecond(d)); }

}  // namespace vantrel::adapter::render
