/*
 * Builds a column of pressable rows on a raised panel and moves the keyboard focus among them. A
 * tap reports the row's index through `chosen`; a key goes from the row's handler to menuKey,
 * which moves the focus or calls `leave`. The rows share one list, filled while they are made and
 * read only when a key arrives.
 */
#include "internal/gui/parts/menu.hpp"

#include <memory>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/rectangle.hpp"

namespace vantrel::gui::parts {
namespace {

// Hover and press share one fill, and the focus shows as a stroke; in other states neither is set.
QWidget* RowFace(State state) {
  auto* face = new Rectangle();
  face->SetRadius(look::RadiusControl);
  if (state == State::Hover || state == State::Press) face->SetFill(look::Colour("hovered"));
  if (state == State::Focused) face->SetStroke(look::Colour("focus"), look::StrokeFocus);
  return face;
}

}  // namespace

MenuParts Menu(const std::vector<MenuItem>& items, std::function<void(int)> chosen,
               std::function<void()> leave) {
  // Each row's key handler needs every row, made only after it.
  auto rows = std::make_shared<std::vector<Pressable*>>();
  Objects objects;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The item is copied into the drawing function, which runs again at each redraw, long after
    // `items` may be gone. The row has no body, so a tap opens nothing and only calls OnTapped.
    Pressable* row = NewPressable([item = items[i]](State state, bool) {
      Box* words = Stack(0, {Text(Strong, item.Name), Para(CaptionMuted, item.Note)});
      return Drawn{RowFace(state), PadXY(look::InsetRow, look::step2, words)};
    });
    const int index = static_cast<int>(i);
    row->OnTapped = [chosen, index] {
      if (chosen) chosen(index);
    };
    row->Keyed = [rows, index, leave](QKeyEvent* event) {
      return menuKey(*rows, index, event->key(), leave);
    };
    rows->push_back(row);
    objects.push_back(row);
  }
  QWidget* menu = Width(look::MenuWidth, Panel("raised", look::Role("edge.control"), look::RadiusCard,
                                               Pad(look::step1, Stack(0, objects))));
  return {menu, *rows};
}

// The moves wrap: of three rows, Up from 0 gives (0 + 3 - 1) % 3 = 2 and Down from 2 gives 3 % 3 =
// 0. Adding n keeps the dividend from going negative, and the check on n avoids a modulo by zero.
// The three keys count as handled even when there is no row or no `leave`.
bool menuKey(std::span<Pressable* const> rows, int index, int key, const std::function<void()>& leave) {
  const auto n = static_cast<int>(rows.size());
  switch (key) {
    case Qt::Key_Up:
      if (n > 0) focus(rows[(index + n - 1) % n]);
      return true;
    case Qt::Key_Down:
      if (n > 0) focus(rows[(index + 1) % n]);
      return true;
    case Qt::Key_Escape:
      if (leave) leave();
      return true;
    default:
      return false;
  }
}

void focus(Pressable* p) {
  if (p != nullptr) p->setFocus(Qt::OtherFocusReason);
}

}  // namespace vantrel::gui::parts
