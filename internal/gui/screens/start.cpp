#include "internal/gui/screens/start.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

using namespace parts;
using words::Key;
using words::T;

// A titled block of the page. The panels' Card, Field and Header take these
// places once they exist; until then the same words in the same order.
QWidget* Titled(const std::string& title, QWidget* content) {
  return Stack(12, {Text(Heading, title), content});
}

QWidget* Field(const request::Option& option, QWidget* control) {
  return Stack(4, {Text(Strong, T(Key(option.Label))), control, Para(CaptionMuted, T(Key(option.Hint)))});
}

// The name and version lead; the links trail at the right edge.
QWidget* Head(const std::string& version, const std::vector<Link>& links) {
  Objects row{Middle(Text(Heading, T("app.name"))), Middle(Text(CaptionMuted, version)), Gap(0)};
  for (QWidget* button : Links(links)) row.push_back(Middle(button));
  return PadXY(32, 12, RowGrow(12, 2, row));
}

// The options fold: its head names it and, closed, says what is left at
// the defaults; open, it shows the note and one field per option.
Pressable* OptionsFold(QWidget* body, bool open) {
  return NewPressable(
      [](State, bool isOpen) {
        Objects head{Text(Heading, T("options.card"))};
        if (!isOpen) head.push_back(Text(CaptionMuted, T("options.closed")));
        return Drawn{nullptr, Stack(4, head)};
      },
      body, open);
}

}  // namespace

StartScreen Start(const look::Resource&, const std::string& version, bool optionsOpen, bool software) {
  StartScreen start;
  StartForm& form = start.Form;
  form.Address = new QLineEdit;
  form.Address->setPlaceholderText(QString::fromStdString(T("target.example")));
  form.Diagnose = NewButton(Kind::Primary, T("action.diagnose"), look::Installed().Icon("search"));

  Objects fields;
  for (const request::Option& option : request::Offered()) fields.push_back(Field(option, form.control(option)));
  form.Options = OptionsFold(Stack(12, {Para(CaptionMuted, T("options.note")), Stack(16, fields)}), optionsOpen);

  QWidget* target = Titled(T("target.cardnew"), Stack(4, {RowGrow(12, 0, {form.Address, form.Diagnose}),
                                                          Para(CaptionMuted, T("target.hint"))}));
  QWidget* intro = Stack(12, {Text(Title, T("start.title")), Para(BodyMuted, T("start.lead"))});
  Objects sections{intro, target, form.Options, Para(CaptionMuted, T("start.promise"))};
  if (software) sections.push_back(Para(CaptionMuted, T("software.drawing")));
  QWidget* body = Column(720, Inset(0, 32, 0, 32, Stack(24, sections)));

  form.Links = NewLinks();
  start.Screen = Stack(0, {Head(version, form.Links), PadXY(32, 0, body)});
  return start;
}

}  // namespace vantrel::gui::screens
