// Status marks, badges and chips.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/mark.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace look = gui::look;
namespace parts = gui::parts;

Shown MarkOf(look::Tone tone) {
  return {std::unique_ptr<QWidget>(parts::Mark(tone, look::MarkLarge)), {}, [tone] {
            return std::vector<std::string>{
                fmt::format("resource: {}", parts::markResource(tone).Name)};
          }};
}

const Registration kMarks{
    {"mark-1", [](const Args&) { return MarkOf(look::TonePass); }},
    {"mark-3", [](const Args&) { return MarkOf(look::ToneFail); }},
};

}  // namespace

}  // namespace vantrel::probe
