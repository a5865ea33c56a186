#include "internal/gui/parts/changing.hpp"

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
}

std::string Changing::Words() const { return text_->Words(); }

Changing* NewChanging(Style style, std::string_view words) { return new Changing(style, words); }

}  // namespace vantrel::gui::parts
