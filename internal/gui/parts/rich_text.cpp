/*
 * Turns styled segments into paragraphs, breaks those into lines with QTextLayout, and measures
 * and paints the result. Paragraphs is the common first step; layOut needs it for real lines,
 * while leastWidth and unwrappedHeight read only font metrics, so they work before a width is
 * known. RichText adds the padding around these bare sizes and keeps the last layout in laid_,
 * keyed by width alone, so a change to the segments must drop it.
 */
#include "internal/gui/parts/rich_text.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "internal/gui/look/apply.hpp"

namespace vantrel::gui::parts {
namespace {

// Room enough for any line that must not wrap.
constexpr qreal kUnbounded = 1e6;
// Where two inline segments meet the line may break, and nowhere else
// unless the wrapping allows it; the reader never sees it.
constexpr char16_t kBreak = u'\u200b';

QFont FontOf(const Segment& s) {
  const look::Ours& theme = look::Installed();
  QFont font = look::QtFont(theme.FontFor(s.Style), theme.Size(s.Size));
  // Grey-level edges only: text pixels stay blends of ink and background.
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  return font;
}

QTextCharFormat FormatOf(const Segment& s) {
  QTextCharFormat format;
  format.setFont(FontOf(s));
  format.setForeground(look::Installed().Colour(s.Colour, look::Variant::Dark));
  return format;
}

// One paragraph of the laid-out text, before it is broken into lines.
struct Paragraph {
  QString Text;
  QList<QTextLayout::FormatRange> Formats;
  Alignment Align = Alignment::Leading;
  QFont Font;
};

// The range starts at the length so far, so it must be recorded before the text grows: "cd" after
// "ab" gets start 2, length 2. Empty text adds no range.
void Append(Paragraph& p, const QString& text, const QTextCharFormat& format) {
  if (text.isEmpty()) return;
  p.Formats.append({static_cast<int>(p.Text.size()), static_cast<int>(text.size()), format});
  p.Text += text;
}

// For example "a\nb" followed by an inline "c" gives two paragraphs: "a", and "b" and "c" with a
// break mark between them.
std::vector<Paragraph> Paragraphs(const std::vector<Segment>& segments) {
  std::vector<Paragraph> out;
  for (const Segment& s : segments) {
    const QTextCharFormat format = FormatOf(s);
    const QStringList lines = QString::fromStdString(s.Text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // The very first segment opens a paragraph even if it is inline, as there is no line to
      // continue.
      if (out.empty() || i > 0 || !s.Inline) {
        out.push_back({{}, {}, s.Align, format.font()});
      } else if (!out.back().Text.isEmpty() && !lines[i].isEmpty()) {
        Append(out.back(), QString(QChar(kBreak)), format);
      }
      Append(out.back(), lines[i], format);
    }
  }
  // No segments at all still give one empty paragraph, so the text keeps the height of a line.
  if (out.empty()) out.push_back({{}, {}, Alignment::Leading, FontOf(Segment{})});
  return out;
}

QTextOption::WrapMode ModeOf(Wrapping w) {
  switch (w) {
    case Wrapping::Words: return QTextOption::WrapAtWordBoundaryOrAnywhere;
    case Wrapping::Anywhere: return QTextOption::WrapAnywhere;
    case Wrapping::Off: break;
  }
  return QTextOption::NoWrap;
}

}  // namespace

RichText::RichText(std::vector<Segment> segments, Wrapping wrapping, bool truncate)
    : segments_(std::move(segments)), wrapping_(wrapping), truncate_(truncate) {}

RichText::~RichText() = default;

void RichText::SetText(std::size_t segment, std::string text) {
  if (segment >= segments_.size()) return;
  // Taken before the text changes, to compare with the size afterwards.
  const QSizeF before = MinSize(this);
  segments_[segment].Text = std::move(text);
  // LaidAt compares widths only and would go on returning the old text's lines.
  laid_.reset();
  Forget();
  // The same size re-places nothing around it.
  if (MinSize(this) != before) {
    Changed(this);
    updateGeometry();
  }
  // Needed even at an unchanged size, since the glyphs differ.
  update();
}

std::string RichText::Words() const {
  std::string out;
  for (const Segment& s : segments_) out += s.Text;
  return out;
}

qreal RichText::Padding() const { return look::Installed().Size("innerPadding"); }

void TextLines::Draw(QPainter& painter, QPointF at) const {
  for (const auto& layout : Layouts) layout->draw(&painter, at);
}

TextLines layOut(const std::vector<Segment>& segments, Wrapping wrapping, bool truncate, qreal width) {
  TextLines laid;
  laid.Width = width;
  const qreal spacing = look::Installed().Size("lineSpacing");
  // A negative width means none is known yet: nothing is wrapped, cut or shifted.
  const bool wraps = wrapping != Wrapping::Off && width >= 0;
  qreal y = 0;
  bool first = true;
  for (Paragraph& p : Paragraphs(segments)) {
    const QFontMetricsF metrics(p.Font);
    if (truncate && width >= 0 && metrics.horizontalAdvance(p.Text) > width) {
      // The cut text is a new, shorter string that the old ranges no longer fit, so one range in
      // the first segment's format replaces them all.
      const QTextCharFormat format = p.Formats.isEmpty() ? QTextCharFormat() : p.Formats[0].format;
      p.Text = metrics.elidedText(p.Text, Qt::ElideRight, width);
      p.Formats = {{0, static_cast<int>(p.Text.size()), format}};
    }
    auto layout = std::make_unique<QTextLayout>(p.Text, p.Font);
    QTextOption option;
    option.setWrapMode(wraps ? ModeOf(wrapping) : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(p.Formats);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(wraps ? std::max<qreal>(width, 1) : kUnbounded);
      if (!first) y += spacing;
      first = false;
      qreal x = 0;
      // Aligned by hand, because an unwrapped line is given a huge width to align in. In a width
      // of 100 a line of 60 starts at 40 when trailing and at 20 when centred; one wider than the
      // space starts at 0.
      const qreal free = width >= 0 ? width - line.naturalTextWidth() : 0;
      if (p.Align == Alignment::Trailing) x = std::max<qreal>(0, free);
      if (p.Align == Alignment::Centre) x = std::max<qreal>(0, free / 2);
      line.setPosition({x, y});
      y += line.height();
      laid.Size.setWidth(std::max(laid.Size.width(), line.naturalTextWidth()));
    }
    layout->endLayout();
    laid.Layouts.push_back(std::move(layout));
  }
  laid.Size.setHeight(y);
  return laid;
}

qreal leastWidth(const std::vector<Segment>& segments, Wrapping wrapping, bool truncate) {
  const bool whole = wrapping == Wrapping::Off && !truncate;
  qreal w = 0;
  for (const Paragraph& p : Paragraphs(segments)) {
    const QFontMetricsF metrics(p.Font);
    if (whole) {
      w = std::max(w, metrics.horizontalAdvance(p.Text));
      continue;
    }
    // An empty paragraph is as wide as an M, so it still asks for some room.
    w = std::max(w, metrics.horizontalAdvance(p.Text.isEmpty() ? QString(u'M') : p.Text.left(1)));
    if (truncate) w = std::max(w, metrics.horizontalAdvance(u'…'));
  }
  return w;
}

qreal unwrappedHeight(const std::vector<Segment>& segments) {
  qreal h = 0;
  int lines = 0;
  for (const Paragraph& paragraph : Paragraphs(segments)) {
    h += QFontMetricsF(paragraph.Font).height();
    ++lines;
  }
  return h + look::Installed().Size("lineSpacing") * std::max(0, lines - 1);
}

// The reference holds only until a call with another width or a SetText replaces the layout.
const TextLines& RichText::LaidAt(qreal width) const {
  if (!laid_ || laid_->Width != width) laid_ = std::make_unique<TextLines>(layOut(segments_, wrapping_, truncate_, width));
  return *laid_;
}

qreal RichText::MeasureWidth() const { return std::ceil(leastWidth(segments_, wrapping_, truncate_) + 2 * Padding()); }

// A width smaller than the padding counts as 0 rather than going negative, which would mean no
// width at all. Rounding up keeps a fraction of a pixel from cutting the last line.
qreal RichText::MeasureHeight(qreal width) const {
  const qreal p = Padding();
  if (width >= 0) return std::ceil(LaidAt(std::max<qreal>(0, width - 2 * p)).Size.height() + 2 * p);
  // Before it has a width.
  return std::ceil(unwrappedHeight(segments_) + 2 * p);
}

QSize SelfDrawn::minimumSizeHint() const { return MinSize(this).toSize(); }

// The placed size is rounded for the comparison: one of 50.4 matches an event of 50 and keeps its
// fraction, while an event of 60 is arranged anew.
void SelfDrawn::resizeEvent(QResizeEvent* event) {
  // Put has given it its width already, to the fraction.
  if (PlacedSize().toSize() != event->size()) ArrangeIn(QSizeF(event->size()));
  QWidget::resizeEvent(event);
}

QSize SelfDrawn::sizeHint() const { return minimumSizeHint(); }

void RichText::paintEvent(QPaintEvent*) {
  const qreal p = Padding();
  QPainter painter(this);
  // Takes off the same padding as MeasureHeight, so at the same width it draws the very lines that
  // were measured.
  LaidAt(std::max<qreal>(0, width() - 2 * p)).Draw(painter, {p, p});
}

}  // namespace vantrel::gui::parts
