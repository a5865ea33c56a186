// Wrapped paragraphs of one rung with a divider between each two, laid out
// and drawn by one widget: a card of thousands of findings costs one widget
// rather than a text, its container and a rule for each. A screen reader
// still reads each paragraph as a text of its own.
#pragma once

#include <QRectF>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/ladder.hpp"
#include "internal/gui/parts/rich_text.hpp"

namespace vantrel::gui::parts {

class RuledList : public SelfDrawn {
 public:
  // Each paragraph spaced `gap` from the rule on either side of it.
  RuledList(Style style, const std::vector<std::string>& paragraphs, qreal gap);

  std::size_t Count() const { return paragraphs_.size(); }
  // The words paragraph `i` shows.
  std::string Words(std::size_t i) const;
  // Where paragraph `i` lies at the width the list has now.
  QRectF Bounds(std::size_t i) const;

 protected:
  qreal MeasureWidth() const override;
  qreal MeasureHeight(qreal width) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The height of each paragraph at `width`, kept for the last width asked.
  const std::vector<qreal>& HeightsAt(qreal width) const;
  qreal Pitch() const;

  std::vector<std::vector<Segment>> paragraphs_;
  qreal gap_;
  mutable qreal heightsWidth_ = -2;
  mutable std::vector<qreal> heights_;
};

}  // namespace vantrel::gui::parts
