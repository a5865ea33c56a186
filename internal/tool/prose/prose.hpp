// The words the tools put times, lengths of time and lists in, shared by
// every check summary, note and field so they read alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"

namespace vantrel::tool::prose {

// "2025-11-30 23:59:07 UTC": the moment in UTC, without its fraction.
std::string Clock(const base::Instant& t);

// The time between two moments, whichever is later, in whole seconds up to
// 119, then minutes, hours up to 47, days up to 729, then years of 365.25
// days.
std::string Span(const base::Instant& a, const base::Instant& b);

// "in <span>", "<span> ago" or "now", compared at full precision.
std::string Distance(const base::Instant& now, const base::Instant& at);

// "1 byte", "0 bytes", "3 bytes".
std::string Plural(std::int64_t n, std::string_view unit);

// "", "a", "a and b", "a, b and c".
std::string List(const std::vector<std::string>& items);

// List of at most `named` items; beyond that the first `named` joined by
// ", " and " and <n> more".
std::string Capped(const std::vector<std::string>& items, std::size_t named);

// The text when it has at most `limit` code points; else its first
// limit - 1 followed by "...".
std::string Cut(std::string_view text, std::size_t limit);

// A library's error as the tools quote it in refusals, checks and fields:
// its sentence, cut at 160 code points.
std::string LibraryWords(const base::Error& err);

// The first byte upper-cased when it is an ASCII lower-case letter.
std::string Upper(std::string_view text);

}  // namespace vantrel::tool::prose
