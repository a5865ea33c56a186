#include "internal/gui/window/access.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/limited_entry.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/rail.hpp"
#include "internal/gui/parts/rich_text.hpp"
#include "internal/gui/parts/tabs.hpp"
#include "internal/gui/parts/tool_list.hpp"
#include "internal/gui/window/access_limited.hpp"

namespace vantrel::gui::window {
namespace {

// The first static text among the widget's descendants, in tree order.
QString FirstText(QWidget* widget) {
  for (QObject* child : widget->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w == nullptr || w->isHidden()) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (face != nullptr && face->role() == QAccessible::StaticText && !face->text(QAccessible::Name).isEmpty()) {
      return face->text(QAccessible::Name);
    }
    QString inner = FirstText(w);
    if (!inner.isEmpty()) return inner;
  }
  return {};
}

template <typename Chooser>
bool Within(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (dynamic_cast<const Chooser*>(w) != nullptr) return true;
  }
  return false;
}

// A control of ours that a tap works: a button (or a page tab) with the
// Press action. The press goes in as the keyboard's, so a disabled control
// refuses it as it refuses a key.
class Pressed final : public QAccessibleWidget {
 public:
  Pressed(QWidget* widget, std::function<QString()> name, QAccessible::Role role = QAccessible::Button)
      : QAccessibleWidget(widget, role), name_(std::move(name)) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return widget()->accessibleName().isEmpty() ? name_() : widget()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  // An open pressable is an expanded fold or row when it has a body, and
  // the chosen entry of a rail, tab row or tool list when it has none.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    auto* pressable = dynamic_cast<parts::Pressable*>(widget());
    if (pressable == nullptr) return s;
    if (pressable->HasBody()) {
      s.expandable = true;
      s.expanded = pressable->Open();
    } else if (Within<parts::Tabs>(pressable) || Within<parts::Rail>(pressable) ||
               Within<parts::ToolList>(pressable)) {
      s.selectable = true;
      s.selected = pressable->Open();
    }
    return s;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action != pressAction()) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(widget(), &press);
  }

 private:
  std::function<QString()> name_;
};

// A face: a label named by the words it shows.
class Face final : public QAccessibleWidget {
 public:
  explicit Face(parts::RichText* text) : QAccessibleWidget(text, QAccessible::StaticText), text_(text) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QString::fromStdString(text_->Words());
    return QAccessibleWidget::text(t);
  }

 private:
  parts::RichText* text_;
};

}  // namespace

QAccessibleInterface* Describe(const QString&, QObject* object) {
  if (auto* text = dynamic_cast<parts::RichText*>(object)) return new Face(text);
  if (auto* entry = dynamic_cast<parts::LimitedEntry*>(object)) return DescribeLimited(entry);
  if (auto* button = dynamic_cast<parts::Button*>(object)) {
    return new Pressed(button, [button] { return QString::fromStdString(button->Label()); });
  }
  if (auto* pressable = dynamic_cast<parts::Pressable*>(object)) {
    // A tab reads as one, so the Diagnose tab is not taken for the button.
    const bool tab = Within<parts::Tabs>(pressable);
    return new Pressed(
        pressable, [pressable] { return FirstText(pressable); },
        tab ? QAccessible::PageTab : QAccessible::Button);
  }
  // Naming a box asks for its interface again: only a name that sticks ends that.
  if (auto* box = qobject_cast<QLineEdit*>(object);
      box != nullptr && box->accessibleName().isEmpty() && !box->placeholderText().isEmpty()) {
    // The toolkit's own interface serves, with the name it reads from here.
    box->setAccessibleName(box->placeholderText());
  }
  return nullptr;
}

void InstallAccess() { QAccessible::installFactory(Describe); }

}  // namespace vantrel::gui::window
