// The text faces: every piece of text in the window is one of these, given a
// rung of the ladder and the words. Each returns its `tight` container, so
// that text lines up exactly with the edges of the layouts. Words pass the
// same visible-text rule as the terminal form: control and direction marks
// are shown escaped, never acted on.
#pragma once

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/look/look.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/ladder.hpp"
#include "internal/gui/parts/rich_text.hpp"

namespace vantrel::gui::parts {

// One line, never wrapped: its minimum is its whole width.
Box* Text(Style style, std::string_view words);
// Wrapped at words (a word longer than the line breaks anywhere); line
// feeds start paragraphs.
Box* Para(Style style, std::string_view words);
// Wrapped anywhere, inside words too.
Box* Code(Style style, std::string_view words);
// A path or identifier that may break after each of its separators.
Box* Path(Style style, std::string_view words);
// One line cut with "…" when it does not fit; never wraps.
Box* Clip(Style style, std::string_view words);
// One line aligned to the trailing edge.
Box* Number(Style style, std::string_view words);
// As Text, in `ink` (the rung's own when empty).
Box* Inked(Style style, const look::Role& ink, std::string_view words);

// The text's pieces, each ending in a separator (\ / _ -) but the last; one
// piece, possibly empty, when there is no separator.
std::vector<std::string> pathPieces(std::string_view text);

// The one segment a face of the rung shows for the words, escaped as a face
// with that wrapping escapes them.
Segment segmentOf(Style style, std::string_view words, Wrapping wrapping);

// The rich text of one segment from the rung, in `ink` (the rung's when empty).
RichText* rich(Style style, std::string_view words, const look::Role& ink, Wrapping wrapping,
               bool truncate, Alignment alignment);

// A container that takes the rich text's padding off every side.
Box* tight(QWidget* object);
std::unique_ptr<Layout> tightLayout();
// The padding the theme keeps around rich text.
int room(const QWidget* object);

// The rich text a face shows, or null when `face` is not a face.
RichText* TextOf(QWidget* face);

}  // namespace vantrel::gui::parts
