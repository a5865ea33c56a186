/*
 * Builds the menu, places it under the anchor and gives it three ways out: a chosen row, Escape,
 * and the focus moving outside. All three go through `gone`, which hides the menu at once but
 * deletes it later, since one of its own callbacks may still be running.
 */
#include "internal/gui/window/saving_menu.hpp"

#include <QApplication>
#include <QPointer>

#include <memory>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/menu.hpp"
#include "internal/gui/screens/save_dialog.hpp"
#include "internal/gui/window/window.hpp"

namespace vantrel::gui::window {

QWidget* SaveMenu(QWidget* canvas, QWidget* anchor, std::function<void(const request::Format&)> chosen) {
  // The callbacks are made before the menu they hide.
  auto menu = std::make_shared<QPointer<QWidget>>();
  auto gone = [menu] {
    if (*menu) {
      (*menu)->hide();
      (*menu)->deleteLater();
    }
  };
  QPointer<QWidget> back(anchor);
  parts::MenuParts parts = parts::Menu(
      screens::SaveChoices(),
      [gone, chosen = std::move(chosen)](int i) {
        gone();
        // Rows and formats share one order: row 1 picks the second format, and `at` throws for an
        // index past the end.
        chosen(request::SaveFormats().at(static_cast<std::size_t>(i)));
      },
      [gone, back] {
        gone();
        if (back) back->setFocus(Qt::OtherFocusReason);
      });
  *menu = parts.Menu;
  parts.Menu->setParent(canvas);
  const qreal width = parts::MinSize(parts.Menu).width();
  parts::Put(parts.Menu, under(*anchor, *parts.Menu), {width, parts::HeightAt(parts.Menu, width)});
  parts.Menu->raise();
  parts.Menu->show();
  if (!parts.Rows.empty()) parts::focus(parts.Rows.front());
  // As any menu does, it goes when the focus moves elsewhere in the window.
  QObject::connect(qApp, &QApplication::focusChanged, parts.Menu, [menu, gone](QWidget*, QWidget* now) {
    // A null `now`, as when the application loses the focus, keeps the menu open.
    if (now != nullptr && *menu && !(*menu)->isAncestorOf(now)) gone();
  });
  return parts.Menu;
}

}  // namespace vantrel::gui::window
