// The line under a form field: a hint, or the sentence of a refusal.
#pragma once

#include <string>
#include <string_view>

#include "internal/gui/parts/holder.hpp"

namespace vantrel::gui::parts {

class FieldNote final : public Holder {
 public:
  explicit FieldNote(std::string hint);

  // Shows the sentence as an error message in place of the hint.
  void Refuse(std::string_view sentence);
  // Shows the hint again.
  void Clear();
  bool Refused() const { return refused_; }

 private:
  void show(QWidget* object);

  std::string hint_;
  bool refused_ = false;
  Box* shown_;
};

FieldNote* NewFieldNote(std::string hint);

}  // namespace vantrel::gui::parts
