/*
 * Writes each fact as a looked-up word and its value. Plain fmt fields ignore the locale, so the
 * decimal mark stays a point.
 */
#include <fmt/format.h>

#include "internal/gui/parts/verdict.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::parts {

std::array<std::string, 4> VerdictFacts(const model::Report& report) {
  using words::T;
  return {
      fmt::format("{} {}", T("verdict.exit"), report.Verdict.ExitCode),
      fmt::format("{} {:.1f} s", T("verdict.duration"),
                  static_cast<double>(report.DurationMS) / 1000.0),
      fmt::format("{} {}", T("verdict.privilege"), report.Privilege),
      fmt::format("{} {}/{}", T("verdict.platform"), report.OS, report.Arch),
  };
}

}  // namespace vantrel::gui::parts
