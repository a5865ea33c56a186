#include "internal/base/process_stat.hpp"

#include <charconv>
#include <vector>

namespace vantrel::base {

std::optional<long long> WholeNumber(std::string_view text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<ProcessStat> ParseProcessStat(pid_t pid, std::string_view line) {
  // The command name may hold spaces and parentheses; the fields start after
  // the last closing parenthesis, with field 3 (state).
  const std::size_t close = line.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> fields;
  for (std::size_t at = close + 2; at < line.size() && fields.size() < 20;) {
    std::size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  if (fields.size() < 20) return std::nullopt;
  auto parent = WholeNumber(fields[1]);
  auto group = WholeNumber(fields[2]);
  auto born = WholeNumber(fields[19]);
  // A start time below zero is no time since boot.
  if (!parent || !group || !born || *born < 0) return std::nullopt;
  return ProcessStat{pid, static_cast<pid_t>(*parent), static_cast<pid_t>(*group),
                     static_cast<std::uint64_t>(*born)};
}

}  // namespace vantrel::base
