#include "internal/gui/parts/changing.hpp"

#include <QAccessible>

#include "internal/base/visible.hpp"
#include "internal/gui/parts/faces.hpp"

namespace vantrel::gui::parts {

Changing::Changing(Style style, std::string_view words)
    : Box(tightLayout(), {}),
      text_(rich(style, words, {}, Wrapping::Off, false, Alignment::Leading)) {
  Add(text_);
}

void Changing::Set(std::string_view words) {
  std::string shown = base::Visible(words);
  if (shown == text_->Words()) return;
  text_->SetText(0, std::move(shown));
  // Text that changes by itself (the running time) is told to a screen
  // reader, which would otherwise only hear it when asked.
  QAccessibleEvent told(text_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&told);
}

std::string Changing::Words() const { return text_->Words(); }

Changing* NewChanging(Style style, std::string_view words) { return new Changing(style, words); }

}  // namespace vantrel::gui::parts
