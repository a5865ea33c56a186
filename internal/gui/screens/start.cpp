/*
 * Builds the start screen from the inside out and returns it with the form that reads it. The
 * address card, the options fold and the texts are made first, stacked as sections, and then
 * passed to Narrow together with the icon, version and form. The form's pointers refer to widgets
 * of that screen, so they are usable only while it lives.
 */
#include "internal/gui/screens/start.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/fold.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/screens/narrow.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::BodyMuted;
using parts::CaptionMuted;
using parts::Card;
using parts::Field;
using parts::Fold;
using parts::Kind;
using parts::NewButton;
using parts::Objects;
using parts::Para;
using parts::RowGrow;
using parts::Stack;
using parts::Text;
using parts::Title;
using words::Key;
using words::T;

QWidget* OptionField(const request::Option& option, QWidget* control) {
  return Field(T(Key(option.Label)), control, T(Key(option.Hint)));
}

}  // namespace

StartScreen Start(const look::Resource& icon, const std::string& version, bool optionsOpen, bool software) {
  StartScreen start;
  StartForm& form = start.Form;
  form.Address = look::Dressed(new QLineEdit);
  form.Address->setPlaceholderText(QString::fromStdString(T("target.example")));
  // Named by its card's title: a placeholder read out sounds like a value.
  form.Address->setAccessibleName(QString::fromStdString(T("target.cardnew")));
  form.Diagnose = NewButton(Kind::Primary, T("action.diagnose"), look::Installed().Icon("search"));

  Objects fields;
  // control() also records the widget in the form's typed or ticked map, so an option skipped here
  // would be missing from Request().
  for (const request::Option& option : request::Offered()) fields.push_back(OptionField(option, form.control(option)));
  form.Options = Fold(T("options.card"), T("options.closed"), optionsOpen,
                      {Para(CaptionMuted, T("options.note")), Stack(16, fields)});

  QWidget* target = Card(T("target.cardnew"), nullptr,
                         {RowGrow(12, 0, {form.Address, form.Diagnose}), Para(CaptionMuted, T("target.hint"))});
  QWidget* intro = Stack(12, {Text(Title, T("start.title")), Para(BodyMuted, T("start.lead"))});
  Objects sections{intro, target, form.Options, Para(CaptionMuted, T("start.promise"))};
  // Added last, so the note stands below the promise; without software drawing the screen has four
  // sections instead of five.
  if (software) sections.push_back(Para(CaptionMuted, T("software.drawing")));

  start.Screen = Narrow(icon, version, form, Stack(24, sections));
  return start;
}

}  // namespace vantrel::gui::screens
