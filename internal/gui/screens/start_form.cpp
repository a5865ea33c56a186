/*
 * Makes the control for an option and later collects what was entered. control() files each widget
 * under the option's Switch, and Request() walks those two maps, so it reports exactly the options
 * whose controls were built.
 */
#include "internal/gui/screens/start_form.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {

QWidget* StartForm::control(const request::Option& option) {
  QString label = QString::fromStdString(words::T(words::Key(option.Label)));
  if (option.Control() == request::Control::Tick) {
    auto* box = look::Dressed(new QCheckBox);
    box->setAccessibleName(label);
    ticked[option.Switch] = box;
    // As high as an entry, so the fields line up.
    return parts::Height(36, parts::Own(box));
  }
  auto* entry = look::Dressed(new QLineEdit);
  entry->setAccessibleName(label);
  typed[option.Switch] = entry;
  if (option.Control() == request::Control::Seconds) {
    // A placeholder is not text: an untouched box reads back as an empty string, not as the
    // default number.
    entry->setPlaceholderText(QString::number(option.Default));
    return parts::Row(8, {parts::Width(120, entry),
                          parts::Middle(parts::Text(parts::BodyMuted, words::T("opt.timeout.unit")))});
  }
  if (!option.Example.empty()) {
    entry->setPlaceholderText(QString::fromStdString(words::T(words::Key(option.Example))));
  }
  return entry;
}

request::Request StartForm::Request() const {
  request::Request request;
  // A form without an address box leaves the request's address at its initial value; typed and
  // ticked entries are still read.
  if (Address != nullptr) request.Address = Address->text().toStdString();
  for (const auto& [name, entry] : typed) request.Typed[name] = entry->text().toStdString();
  for (const auto& [name, box] : ticked) request.Ticked[name] = box->isChecked();
  return request;
}

}  // namespace vantrel::gui::screens
