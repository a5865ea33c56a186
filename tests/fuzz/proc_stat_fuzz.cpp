// /proc/PID/stat as the process tree reads it, the command name being the
// input before its first NUL byte and the fields the rest: no command name
// changes what is read, and what is read, written as the kernel writes it,
// reads the same.
#include <fmt/format.h>

#include "internal/base/process_stat.hpp"
#include "tests/fuzz/property.hpp"

using vantrel::base::ParseProcessStat;
using vantrel::base::ProcessStat;
using vantrel::fuzz::Require;

namespace {

bool Same(const std::optional<ProcessStat>& a, const std::optional<ProcessStat>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->pid == b->pid && a->parent == b->parent && a->group == b->group && a->born == b->born);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vantrel::fuzz::Text(data, size);
  (void)ParseProcessStat(7, text);
  const auto [command, fields] = vantrel::fuzz::SplitAt(text, '\0');
  const std::string line = fmt::format("42 ({}) {}", command, fields);
  const auto stat = ParseProcessStat(42, line);
  if (fields.find(')') == std::string_view::npos) {
    Require(Same(stat, ParseProcessStat(42, fmt::format("42 (sh) {}", fields))),
            "the command name changes nothing read", line);
  }
  if (!stat) return 0;
  // Fields 6 to 21 between the group and the start time.
  std::string written = fmt::format("{} ({}) S {} {}", stat->pid, command, stat->parent, stat->group);
  for (int field = 6; field <= 21; ++field) written += " 0";
  written += fmt::format(" {} 0 0\n", stat->born);
  Require(Same(ParseProcessStat(42, written), stat), "what is read, written again, reads the same", written);
  return 0;
}
