/*
 * Builds the save dialog and moves it between its states. SaveDialog creates the form, the message
 * and result areas and both button rows up front, hiding what comes later. Asking, Unusable,
 * Taken, Writing and Failed go through answer, which sets the message, the Save label and the
 * enabled controls together, so nothing is left over from the state before. Done hides the form
 * and shows the result with Close.
 */
#include "internal/gui/screens/save_dialog.hpp"

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::BodyMuted;
using parts::CaptionMuted;
using parts::Command;
using parts::Field;
using parts::Gap;
using parts::Heading;
using parts::Kind;
using parts::MenuItem;
using parts::Message;
using parts::NewButton;
using parts::Pad;
using parts::Panel;
using parts::Para;
using parts::RowGrow;
using parts::Stack;
using parts::Text;
using parts::Width;
using words::Fill;
using words::Key;
using words::T;

look::Resource Icon(std::string_view name) { return look::Installed().Icon(name); }

QLineEdit* NewBox(std::string_view text, const words::Key& label) {
  auto* box = look::Dressed(new QLineEdit(QString::fromStdString(std::string(text))));
  // Screen readers, and the desktop tests, find each box by its label.
  box->setAccessibleName(QString::fromStdString(T(label)));
  return box;
}

}  // namespace

// A null sentence hides the message area. `usable` covers the boxes and buttons alike, Cancel
// included.
void SaveView::answer(QWidget* sentence, const words::Key& label, bool usable) {
  said->DeleteChildren();
  said->Add(sentence);
  said->setHidden(sentence == nullptr);
  Save->SetLabel(T(label));
  for (QWidget* control : {static_cast<QWidget*>(Folder), static_cast<QWidget*>(Name),
                           static_cast<QWidget*>(Choose), static_cast<QWidget*>(Cancel),
                           static_cast<QWidget*>(Save)}) {
    control->setEnabled(usable);
  }
}

void SaveView::Asking() { answer(nullptr, "save.button", true); }

void SaveView::Unusable(std::string_view sentence) {
  // The controls stay enabled so that the folder or name can be corrected.
  answer(Message(Icon("error"), "", sentence), "save.button", true);
}

void SaveView::Taken(std::string_view name) {
  // The button now reads save.replace; the other answers put save.button back.
  answer(Message(Icon("question"), Fill(T("save.taken"), {name}), T("save.taken.what")), "save.replace", true);
}

// The one answer that disables the controls, so nothing can be edited or pressed during the write.
void SaveView::Writing() { answer(Para(BodyMuted, T("save.writing")), "save.button", false); }

void SaveView::Failed(std::string_view sentence) {
  answer(Message(Icon("error"), T("save.failed"), sentence), "save.button", true);
}

void SaveView::Done(std::string_view path) {
  done->DeleteChildren();
  done->Add(Message(Icon("confirm"), T("save.done"), T("save.done.what")));
  done->Add(Command(path, false, "", "", nullptr));
  // `asking` holds Cancel and Save, so hiding it leaves Close as the only button row.
  for (QWidget* gone : {form, static_cast<QWidget*>(said), asking}) gone->hide();
  done->show();
  finished->show();
}

// Folder stands for the whole set that answer switches: while Writing has it disabled, even
// SetReady(true) leaves Save off.
void SaveView::SetReady(bool ready) { Save->setEnabled(ready && Folder->isEnabled()); }

SaveDialogParts SaveDialog(const request::Format& format, std::string_view folder, std::string_view name) {
  SaveDialogParts parts;
  SaveView& v = parts.View;
  v.Folder = NewBox(folder, "save.folder");
  v.Name = NewBox(name, "save.name");
  v.Choose = NewButton(Kind::Secondary, T("save.choose"), Icon("folderOpen"));
  v.Cancel = NewButton(Kind::Secondary, T("action.cancel"), Icon("cancel"));
  // Fit is given both labels that answer can put on this button, so a new label there belongs in
  // this list too.
  v.Save = NewButton(Kind::Primary, T("save.button"), Icon("documentSave"))
               ->Fit({T("save.button"), T("save.replace")});
  v.Close = NewButton(Kind::Primary, T("save.close"));

  QWidget* head = Stack(look::GapTight, {Text(Heading, Fill(T("save.title"), {T(Key(format.Name))})),
                                         Para(CaptionMuted, T(Key(format.Note)))});
  v.form = Stack(look::GapField,
                 {Field(T("save.folder"), RowGrow(look::GapInline, 0, {v.Folder, v.Choose}), ""),
                  Field(T("save.name"), v.Name, Fill(T("save.ending"), {format.Ending}))});
  v.said = Stack(0, {});
  v.done = Stack(look::GapRow, {});
  v.asking = RowGrow(look::GapButtons, 0, {Gap(0), v.Cancel, v.Save});
  v.finished = RowGrow(look::GapButtons, 0, {Gap(0), v.Close});
  for (QWidget* later : {static_cast<QWidget*>(v.said), static_cast<QWidget*>(v.done), v.finished}) later->hide();

  QWidget* body = Stack(look::GapCard, {head, v.form, v.said, v.done, v.asking, v.finished});
  parts.Dialog = Width(look::DialogWidth, Panel("surface", look::Role("edge.control"), look::RadiusCard,
                                                Pad(look::InsetCard, body)));
  return parts;
}

SaveDialogParts SaveDialogFor(std::size_t index, std::string_view folder, std::string_view name) {
  // at() throws for an index outside the formats instead of reading past them.
  return SaveDialog(request::SaveFormats().at(index), folder, name);
}

// Row i describes the format that SaveDialogFor opens for index i, because both follow the order
// of SaveFormats. Sorting or filtering the rows here would open the wrong format.
std::vector<MenuItem> SaveChoices() {
  std::vector<MenuItem> rows;
  for (const request::Format& format : request::SaveFormats()) {
    rows.push_back({T(Key(format.Name)), T(Key(format.Note))});
  }
  return rows;
}

}  // namespace vantrel::gui::screens
