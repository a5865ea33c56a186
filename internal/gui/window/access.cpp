#include "internal/gui/window/access.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/pressable.hpp"
#include "internal/gui/parts/rich_text.hpp"
#include "internal/gui/parts/tabs.hpp"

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

// A control of ours that a tap works: a button (or a page tab) with the
// Press action. The press goes in as the keyboard's, so a disabled control
// refuses it as it refuses a key.
class Pressed final : public QAccessibleWidget {
 public:
  Pressed(QWidget* widget, std::function<QString()> name, QAccessible::Role role = QAccessible::Button)
      : QAccessibleWidget(widget, role), name_(std::move(name)) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return name_();
    return QAccessibleWidget::text(t);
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

bool InTabs(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (dynamic_cast<const parts::Tabs*>(w) != nullptr) return true;
  }
  return false;
}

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
  if (auto* button = dynamic_cast<parts::Button*>(object)) {
    return new Pressed(button, [button] { return QString::fromStdString(button->Label()); });
  }
  if (auto* pressable = dynamic_cast<parts::Pressable*>(object)) {
    // A tab reads as one, so the Diagnose tab is not taken for the button.
    const bool tab = InTabs(pressable);
    return new Pressed(pressable, [pressable] { return FirstText(pressable); },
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
