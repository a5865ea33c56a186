// What every page of the gallery is framed and captioned with, and the
// visual states a control is shown in, side by side.
#pragma once

#include <QWidget>

#include <array>

#include "internal/gui/parts/touch.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::catalogue {

struct Shown {
  parts::State State;
  const char* Caption;  // a message key
};

// The five states, in the order the gallery shows them.
inline constexpr std::array<Shown, 5> states{{
    {parts::State::Rest, "cat.rest"},
    {parts::State::Hover, "cat.hover"},
    {parts::State::Press, "cat.press"},
    {parts::State::Focused, "cat.focus"},
    {parts::State::Disabled, "cat.disabled"},
}};

// The object with its caption under it, in one muted line.
QWidget* labelled(const words::Key& caption, QWidget* object);
// A full-width object with its caption under it, indented from its edge.
QWidget* labelledRow(const words::Key& caption, QWidget* object);
// A gallery page: its title over the body, on the page colour.
QWidget* page(const words::Key& title, QWidget* body);

}  // namespace vantrel::gui::catalogue
