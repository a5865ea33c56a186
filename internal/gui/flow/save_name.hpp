// The file name the save dialog offers at first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "internal/base/instant.hpp"

namespace vantrel::gui::flow {

// The most bytes of the host part of a suggested name.
inline constexpr std::size_t maxHost = 120;

// "vantrel", the target's host part when it has one, and the moment the run
// began in UTC (20260316T101500Z), joined by "-", then `ending`:
// vantrel-10.1.2.3-20260316T101500Z.html.
std::string SuggestedName(std::string_view target, std::string_view ending, base::Instant began);

// The target's host without port or brackets, letters, digits and dots kept
// and every run of anything else one "-", trimmed of "-" and "." and cut to
// maxHost bytes; empty when the target does not parse as a URL.
std::string nameOf(std::string_view target);

}  // namespace vantrel::gui::flow
