#include "internal/gui/parts/copy_button.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>

#include "internal/base/visible.hpp"
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::parts {
namespace {

// The state behind one copy button; it lives as long as the button.
struct copier {
  std::string line;
  Button* button = nullptr;
  QPointer<QVariantAnimation> back;
  Start start;

  void say(bool copied) { button->SetLabel(words::T(copied ? "action.copied" : "action.copy")); }
};

void Press(const std::shared_ptr<copier>& c) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(c->line));
  }
  c->say(true);
  // An earlier clock must not end the new confirmation early.
  delete c->back.data();
  auto* clock = new QVariantAnimation(c->button);
  clock->setStartValue(0.0);
  clock->setEndValue(1.0);
  clock->setDuration(look::CopiedFor * 1000);
  clock->setEasingCurve(QEasingCurve::Linear);
  QObject::connect(clock, &QVariantAnimation::valueChanged, c->button,
                   [c](const QVariant& progress) {
                     if (progress.toDouble() >= 1.0) c->say(false);
                   });
  c->back = clock;
  c->start(*clock);
}

look::Resource Icon(bool copied) { return look::Installed().Icon(copied ? "confirm" : "contentCopy"); }

}  // namespace

Start ToolkitStart() {
  return [](QVariantAnimation& clock) { clock.start(); };
}

Button* CopyButton(std::string_view line, bool copied, Start start) {
  auto c = std::make_shared<copier>();
  // What the faces show is what is copied, so a disguised command is never
  // copied unseen.
  c->line = base::VisibleLines(line);
  c->start = std::move(start);
  // The button cannot change its icon once made, so it keeps the one of the
  // state it starts in.
  c->button = NewButton(Kind::Secondary, "", Icon(copied), [c] { Press(c); });
  c->button->Fit({words::T("action.copy"), words::T("action.copied")});
  c->say(copied);
  return c->button;
}

}  // namespace vantrel::gui::parts
