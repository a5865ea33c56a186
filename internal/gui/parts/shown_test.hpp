// What a part shows, for the window's tests: the words of its visible faces,
// button labels and listed paragraphs in tree order, and the part laid out at a width.
#pragma once

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>

#include <string>
#include <vector>

#include "internal/gui/look/look.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/rich_text.hpp"
#include "internal/gui/parts/ruled_list.hpp"

namespace vantrel::gui::parts::testing {

inline void CollectWords(const QWidget* w, std::vector<std::string>& out) {
  if (const auto* text = dynamic_cast<const RichText*>(w)) {
    out.push_back(text->Words());
    return;
  }
  if (const auto* button = dynamic_cast<const Button*>(w)) {
    out.push_back(button->Label());
    return;
  }
  if (const auto* list = dynamic_cast<const RuledList*>(w)) {
    for (std::size_t i = 0; i < list->Count(); ++i) out.push_back(list->Words(i));
    return;
  }
  for (const QObject* child : w->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget != nullptr && !widget->isHidden()) CollectWords(widget, out);
  }
}

inline std::vector<std::string> Words(const QWidget* w) {
  std::vector<std::string> out;
  CollectWords(w, out);
  return out;
}

// Every widget of type T inside `w`, in tree order. Our widgets have no
// meta-object of their own, so findChildren cannot tell them apart.
// Hidden ones, and those inside hidden ones, are left out.
template <class T>
std::vector<T*> All(const QWidget* w) {
  std::vector<T*> out;
  for (QWidget* child : w->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(w)) continue;
    if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
  }
  return out;
}

// Lays the part out at `width` and its minimum height there. It is shown
// off screen first, as a window shows it: Qt holds back the resize events of
// a widget not yet shown, and a pressable places its parts on them.
inline void LayOut(QWidget* w, qreal width) {
  w->setAttribute(Qt::WA_DontShowOnScreen);
  w->show();
  Put(w, {0, 0}, {width, MinSize(w).height()});
  Put(w, {0, 0}, {width, MinSize(w).height()});
}

// The part drawn over a page-coloured ground.
inline QImage Shot(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32);
  image.fill(look::Colour("page"));
  w.render(&image);
  return image;
}

// The part at its minimum size, drawn over a page-coloured ground.
inline QImage ShotAtMinimum(QWidget& w) {
  w.resize(w.minimumSizeHint());
  return Shot(w);
}

// A widget that asks for a fixed minimum size and draws nothing.
class Block final : public QWidget {
 public:
  explicit Block(QSize size) : size_(size) {}
  QSize minimumSizeHint() const override { return size_; }

 private:
  QSize size_;
};

// Counts the paints of a widget and of everything inside it at the time.
class Paints final : public QObject {
 public:
  explicit Paints(QWidget* root) {
    root->installEventFilter(this);
    for (QWidget* w : root->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

inline std::string At(const QImage& image, int x, int y) {
  return look::Hex(image.pixelColor(x, y));
}

}  // namespace vantrel::gui::parts::testing
