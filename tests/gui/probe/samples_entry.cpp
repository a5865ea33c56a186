// The scroll container's wheel step and Reveal.
#include <fmt/format.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/rectangle.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace parts = gui::parts;

// A row of a fixed height.
class Row : public parts::Rectangle {
 public:
  explicit Row(int height) : height_(height) {}
  QSize minimumSizeHint() const override { return {100, height_}; }

 private:
  int height_;
};

struct Rows {
  std::unique_ptr<parts::Scroll> View;
  std::vector<QWidget*> Each;
};

Rows Over(int count, int height, int view) {
  Rows r;
  parts::Objects objects;
  for (int i = 0; i < count; ++i) {
    r.Each.push_back(new Row(height));
    objects.push_back(r.Each.back());
  }
  r.View.reset(parts::VScroll(parts::Stack(0, objects)));
  r.View->resize(400, view);
  r.View->Place();
  return r;
}

int Offset(const parts::Scroll& s) { return s.verticalScrollBar()->value(); }

Shown Notch(const Args&) {
  Rows r = Over(1, 2000, 200);
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(r.View->viewport(), &wheel);
  const int offset = Offset(*r.View);
  return {std::move(r.View), {400, 200},
          [offset] { return std::vector<std::string>{fmt::format("offset: {}", offset)}; }};
}

Shown Revealed(const Args&) {
  Rows r = Over(20, 100, 300);
  std::vector<std::string> facts;
  for (auto [name, row] : {std::pair{"first", 10}, {"again", 10}, {"row12", 12}}) {
    parts::Reveal(*r.View, r.Each[row]);
    facts.push_back(fmt::format("{}: {}", name, Offset(*r.View)));
  }
  return {std::move(r.View), {400, 300}, [facts] { return facts; }};
}

const Registration kEntry{
    {"scroll-notch", Notch},
    {"reveal", Revealed},
};

}  // namespace

}  // namespace vantrel::probe
