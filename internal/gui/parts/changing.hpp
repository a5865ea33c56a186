// A one-line text whose words change while it is shown (a running clock, a
// count): setting the words it already shows costs nothing, not even a
// repaint.
#pragma once

#include <string>
#include <string_view>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/ladder.hpp"
#include "internal/gui/parts/rich_text.hpp"

namespace vantrel::gui::parts {

// Shows its words as Text does, tight to its edges.
class Changing : public Box {
 public:
  Changing(Style style, std::string_view words);

  void Set(std::string_view words);
  // The words shown.
  std::string Words() const;

 private:
  RichText* text_;
};

Changing* NewChanging(Style style, std::string_view words);

}  // namespace vantrel::gui::parts
