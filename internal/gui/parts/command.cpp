/*
 * Builds a command block: the line in a sunken panel with its copy button, then an admin row and a
 * caveat when they apply.
 */
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/badge.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/copy_button.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::parts {
namespace {

// Half a gap above and below the line keeps the block as tall as a button.
constexpr float kCodePadY = 6;

}  // namespace

QWidget* Command(std::string_view line, bool needsAdmin, std::string_view elevation,
                 std::string_view caveat, QWidget* copy) {
  // A caller may pass its own button; null gets one that copies this same line and starts out
  // unpressed.
  if (copy == nullptr) copy = CopyButton(line, false);
  QWidget* code = Panel("sunken", look::Role("edge.card"), look::RadiusControl,
                        PadXY(look::InsetRow, kCodePadY, RowGrow(look::GapInline, 0, {Code(Mono, line), copy})));
  // The code panel comes first, and a block without admin need or caveat consists of it alone.
  Objects pieces{code};
  if (needsAdmin) {
    pieces.push_back(RowTop(look::GapInline, 1,
                            {Chip(std::nullopt, words::T("command.admin"), "surface"),
                             Para(CaptionMuted, elevation)}));
  }
  if (!caveat.empty()) pieces.push_back(Para(CaptionMuted, caveat));
  return Stack(look::GapInline, pieces);
}

}  // namespace vantrel::gui::parts
