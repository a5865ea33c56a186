/*
 * Swaps what stands under a form field between the muted hint and an error message: each change
 * deletes the old widgets, adds the new one and has the holder arrange itself again.
 */
#include "internal/gui/parts/field_note.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::parts {

FieldNote::FieldNote(std::string hint) : Holder(Layers({})), hint_(std::move(hint)) {
  // Set before Clear(), which already fills the box through shown_.
  shown_ = static_cast<Box*>(Children().front());
  Clear();
}

void FieldNote::Refuse(std::string_view sentence) {
  refused_ = true;
  show(Message(look::Installed().Icon("error"), "", sentence));
}

void FieldNote::Clear() {
  refused_ = false;
  show(Para(CaptionMuted, hint_));
}

void FieldNote::show(QWidget* object) {
  shown_->DeleteChildren();
  shown_->Add(object);
  Refresh();
}

FieldNote* NewFieldNote(std::string hint) { return new FieldNote(std::move(hint)); }

}  // namespace vantrel::gui::parts
