// The one line of /proc/<pid>/stat the process tree reads, and the numbers
// /proc writes. Pure: the caller reads the file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::base {

// One line of /proc/<pid>/stat: fields 4 (parent), 5 (group), 22 (start).
struct ProcessStat {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  std::uint64_t born = 0;  // clock ticks since boot
};

// The text of that file, given whose it is; none when a field is missing or
// not a number.
std::optional<ProcessStat> ParseProcessStat(pid_t pid, std::string_view line);

// A decimal number that is the whole of `text`, as /proc writes them.
std::optional<long long> WholeNumber(std::string_view text);

}  // namespace vantrel::base
