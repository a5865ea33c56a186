// Durations are Go-style: signed nanoseconds.
#pragma once

#include <chrono>
#include <string>

namespace vantrel::base {

using Duration = std::chrono::nanoseconds;

// Go's time.Duration.String: "0s", "850ms", "1.5s", "2m3.25s", "1h0m0s",
// "-1h2m0.5s", "1.5µs".
std::string DurationText(Duration d);

// Rounds half away from zero to a whole millisecond, as Go's Round(ms).
Duration RoundToMillisecond(Duration d);

// Whole milliseconds of a duration, as reports carry them (truncated).
long long Milliseconds(Duration d);

}  // namespace vantrel::base
