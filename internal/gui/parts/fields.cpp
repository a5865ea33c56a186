// Form rows and the label-and-value rows of a tool's answer.
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/badge.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {
namespace {

// An empty Note or Status gives a null entry instead of an empty paragraph or badge.
QWidget* FieldLine(const FieldRow& row) {
  QWidget* note = row.Note.empty() ? nullptr : Para(CaptionMuted, row.Note);
  QWidget* badge = row.Status.empty() ? nullptr : Badge(row.Status, "surface");
  // Index 1, the value with its note, takes the spare width, which leaves the badge at the right
  // edge.
  return RowTop(look::GapRow, 1,
                {Width(look::LabelWidth, Para(BodyMuted, row.Label)),
                 Stack(look::GapTight, {Path(Body, row.Value), note}), badge});
}

}  // namespace

QWidget* Field(std::string_view name, QWidget* control, std::string_view note) {
  return FieldWith(name, control, note.empty() ? nullptr : Para(CaptionMuted, note));
}

QWidget* FieldWith(std::string_view name, QWidget* control, QWidget* note) {
  // RowTop aligns to the top, so the name is centred in a box of ControlHeight: it stays level
  // with a control of that height even when a note makes the row taller.
  QWidget* label =
      Width(look::LabelWidth, Height(look::ControlHeight, Middle(Text(Strong, name))));
  return RowTop(look::GapField, 1, {label, Stack(look::GapTight, {control, note})});
}

QWidget* Fields(const std::vector<FieldRow>& rows) {
  Objects lines;
  for (const FieldRow& row : rows) lines.push_back(FieldLine(row));
  return Stack(look::GapRow, lines);
}

}  // namespace vantrel::gui::parts
