#include "internal/gui/parts/faces.hpp"

#include "internal/base/visible.hpp"

namespace vantrel::gui::parts {
namespace {

Segment SegmentOf(Style style, std::string words, const look::Role& ink, Alignment alignment) {
  const Rung& rung = RungOf(style);
  Segment s;
  s.Align = alignment;
  s.Colour = (ink.Empty() ? rung.Ink : ink).String();
  s.Size = std::string(rung.Size);
  s.Style = {.Bold = rung.Bold, .Monospace = rung.Mono};
  s.Text = std::move(words);
  return s;
}

// Only code keeps its line feeds: a sentence or a summary that broke into
// real lines could pass for rows it does not have, so there a line feed is
// shown escaped like any other control character.
std::string VisibleWords(std::string_view words, Wrapping wrapping) {
  return wrapping == Wrapping::Anywhere ? base::VisibleLines(words) : base::Visible(words);
}

Box* Face(Style style, std::string_view words, Wrapping wrapping, bool truncate,
          Alignment alignment) {
  return tight(rich(style, words, {}, wrapping, truncate, alignment));
}

}  // namespace

Segment segmentOf(Style style, std::string_view words, Wrapping wrapping) {
  return SegmentOf(style, VisibleWords(words, wrapping), {}, Alignment::Leading);
}

RichText* rich(Style style, std::string_view words, const look::Role& ink, Wrapping wrapping,
               bool truncate, Alignment alignment) {
  return new RichText({SegmentOf(style, VisibleWords(words, wrapping), ink, alignment)}, wrapping,
                      truncate);
}

Box* Text(Style style, std::string_view words) {
  return Face(style, words, Wrapping::Off, false, Alignment::Leading);
}

Box* Para(Style style, std::string_view words) {
  return Face(style, words, Wrapping::Words, false, Alignment::Leading);
}

Box* Code(Style style, std::string_view words) {
  return Face(style, words, Wrapping::Anywhere, false, Alignment::Leading);
}

Box* Clip(Style style, std::string_view words) {
  return Face(style, words, Wrapping::Off, true, Alignment::Leading);
}

Box* Number(Style style, std::string_view words) {
  return Face(style, words, Wrapping::Off, false, Alignment::Trailing);
}

Box* Inked(Style style, const look::Role& ink, std::string_view words) {
  return tight(rich(style, words, ink, Wrapping::Off, false, Alignment::Leading));
}

// One line of text in pieces: a path from a report is escaped whole first,
// so no piece can hide a control character.
Box* Path(Style style, std::string_view words) {
  std::vector<Segment> segments;
  for (std::string& piece : pathPieces(base::Visible(words))) {
    Segment s = SegmentOf(style, std::move(piece), {}, Alignment::Leading);
    s.Inline = true;
    segments.push_back(std::move(s));
  }
  return tight(new RichText(std::move(segments), Wrapping::Words, false));
}

std::vector<std::string> pathPieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    piece += c;
    if (c == '\\' || c == '/' || c == '_' || c == '-') pieces.push_back(std::move(piece)), piece.clear();
  }
  if (!piece.empty() || pieces.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace vantrel::gui::parts
