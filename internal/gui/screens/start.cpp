#include "internal/gui/screens/start.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {

StartScreen Start(const look::Resource&, const std::string&, bool, bool) {
  StartScreen start;
  start.Screen = new QWidget;
  StartForm& form = start.Form;
  form.Address = new QLineEdit(start.Screen);
  form.Address->setPlaceholderText(QString::fromStdString(words::T("target.example")));
  form.Diagnose = parts::NewButton(parts::Kind::Primary, words::T("action.diagnose"),
                                   look::Installed().Icon("search"));
  form.Diagnose->setParent(start.Screen);
  for (const request::Option& option : request::Offered()) form.control(option)->setParent(start.Screen);
  form.Links = NewLinks();
  return start;
}

}  // namespace vantrel::gui::screens
