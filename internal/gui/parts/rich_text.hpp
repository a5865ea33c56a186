// Styled text over QTextLayout: segments of plain text, each with its own
// size, weight and colour from the theme, laid out without markup (outside
// text is never read as HTML). The theme's inner padding surrounds the text
// on every side; a `tight` container takes it off again.
#pragma once

#include <QPainter>
#include <QSize>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/box.hpp"

namespace vantrel::gui::parts {

enum class Wrapping {
  Off,
  Words,     // at word boundaries; a word longer than the line breaks anywhere
  Anywhere,  // inside words too
};

enum class Alignment { Leading, Centre, Trailing };

struct Segment {
  // The first segment of a paragraph aligns it.
  Alignment Align = Alignment::Leading;
  // A colour name of the theme: a role, or one of the toolkit's names.
  std::string Colour = "foreground";
  // An inline segment continues the line of the one before, and the text may
  // break between the two; any other starts a new paragraph.
  bool Inline = false;
  std::string Size = "text";
  look::TextStyle Style;
  // A line feed starts a new paragraph.
  std::string Text;
};

// What a RichText measures and draws, without the padding, for a widget
// that draws many texts itself. A width below 0 means none given yet.
struct TextLines {
  qreal Width = -1;
  std::vector<std::unique_ptr<QTextLayout>> Layouts;
  QSizeF Size;
  void Draw(QPainter& painter, QPointF at) const;
};
TextLines layOut(const std::vector<Segment>& segments, Wrapping wrapping, bool truncate, qreal width);
// The least width, from the fonts alone: one character when the text wraps
// or is cut, else its widest paragraph.
qreal leastWidth(const std::vector<Segment>& segments, Wrapping wrapping, bool truncate);
// One line per paragraph, from the fonts alone.
qreal unwrappedHeight(const std::vector<Segment>& segments);

// A widget that draws its own text rather than holding children: its
// minimum is what it measures, and a resize Put did not make lays it out
// again.
class SelfDrawn : public QWidget, public Measured {
 public:
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void PlaceIn(QSizeF) override {}
  void resizeEvent(QResizeEvent* event) override;
};

class RichText : public SelfDrawn {
 public:
  RichText(std::vector<Segment> segments, Wrapping wrapping, bool truncate);
  ~RichText() override;

  const std::vector<Segment>& Segments() const { return segments_; }
  // Replaces one segment's text and lays the whole out again.
  void SetText(std::size_t segment, std::string text);
  // The text of every segment, joined: what the reader sees.
  std::string Words() const;

  Wrapping Wraps() const { return wrapping_; }
  bool Truncates() const { return truncate_; }

 protected:
  // Its minimum: padding and one character wide when the text wraps or is
  // cut, else its whole width; as high as its lines at the current width, or
  // one line per paragraph before it has been given a width.
  qreal MeasureWidth() const override;
  qreal MeasureHeight(qreal width) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  const TextLines& LaidAt(qreal width) const;
  qreal Padding() const;

  std::vector<Segment> segments_;
  Wrapping wrapping_;
  bool truncate_;
  mutable std::unique_ptr<TextLines> laid_;
};

}  // namespace vantrel::gui::parts
