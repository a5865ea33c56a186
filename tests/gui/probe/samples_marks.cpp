// Status marks, badges and chips.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/badge.hpp"
#include "internal/gui/parts/mark.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace look = gui::look;
namespace parts = gui::parts;

// The tone is captured by value because the lambda can only be called after this function has
// returned, when the parameter is gone.
Shown MarkOf(look::Tone tone) {
  return {std::unique_ptr<QWidget>(parts::Mark(tone, look::MarkLarge)), {}, [tone] {
            return std::vector<std::string>{
                fmt::format("resource: {}", parts::markResource(tone).Name)};
          }};
}

// Both chips use these words, so the icon is the only difference between them.
constexpr std::string_view kAdmin = "Needs administrator rights";

// The table is built during static initialization, before main can install a look. The lambdas put
// off calls such as look::Installed() until a sample is asked for. The two badges differ in letter
// case only.
const Registration kMarks{
    {"mark-1", [](const Args&) { return MarkOf(look::TonePass); }},
    {"mark-3", [](const Args&) { return MarkOf(look::ToneFail); }},
    {"badge-PASS", [](const Args&) { return AsShown(parts::Badge("PASS", "surface")); }},
    {"badge-pass", [](const Args&) { return AsShown(parts::Badge("pass", "surface")); }},
    {"chip", [](const Args&) { return AsShown(parts::Chip(std::nullopt, kAdmin, "surface")); }},
    {"chip-icon",
     [](const Args&) { return AsShown(parts::Chip(look::Installed().Icon("error"), kAdmin, "surface")); }},
};

}  // namespace

}  // namespace vantrel::probe
