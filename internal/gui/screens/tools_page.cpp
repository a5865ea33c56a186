/*
 * Builds a tool's page from its catalogue entry and handles what happens on it. The constructor
 * makes one box and note per input, the buttons and an answer area that holds one widget at a
 * time. An edit runs edited(), which updates the note and then calls the controller's OnEdited,
 * while Ready() and Request() read the boxes. The Show methods all go through answer(), which
 * replaces the content of the answer area, and AnswerCards() turns a tool's document into the
 * cards for it.
 */
#include "internal/gui/screens/tools_page.hpp"

#include <QFontMetrics>
#include <QPointer>
#include <QTextDocument>
#include <QTextOption>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/copy_button.hpp"
#include "internal/gui/parts/faces.hpp"
#include "internal/gui/parts/layouts.hpp"

namespace vantrel::gui::screens {
namespace {

using parts::Body;
using parts::BodyMuted;
using parts::Card;
using parts::Check;
using parts::CodeBlock;
using parts::Column;
using parts::CopyButton;
using parts::Empty;
using parts::FieldNote;
using parts::FieldRow;
using parts::Fields;
using parts::Heading;
using parts::Inset;
using parts::Kind;
using parts::Layers;
using parts::LimitedEntry;
using parts::Mono;
using parts::NewButton;
using parts::NewFieldNote;
using parts::NewLimitedEntry;
using parts::Objects;
using parts::Para;
using parts::Problem;
using parts::Row;
using parts::RungOf;
using parts::Stack;
using parts::Text;
using parts::VScroll;
using words::T;

namespace spec = vantrel::tool::spec;

QString Q(std::string_view text) {
  // The length is passed along because a string_view need not end in a zero byte.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Monospace at the code rung's size, wrapped inside words too, as high as
// ToolInputRows lines.
QWidget* Sized(LimitedEntry* box) {
  const look::Ours& theme = look::Installed();
  box->setFont(look::QtFont(theme.FontFor({.Monospace = true}), theme.Size(RungOf(Mono).Size)));
  box->setWordWrapMode(QTextOption::WrapAnywhere);
  // Measured after setFont, since the height follows the line spacing of the new font.
  const int rows = QFontMetrics(box->font()).lineSpacing() * look::ToolInputRows;
  // Both edges count: a frame width of 1 and a document margin of 4 add 2 * (1 + 4) = 10 pixels.
  const int frame = 2 * (box->frameWidth() + static_cast<int>(box->document()->documentMargin()));
  look::Dressed(box);
  return Height(static_cast<float>(rows + frame), box);
}

ToolField Input(const spec::Tool& tool, std::size_t i) {
  const spec::Input& input = tool.Inputs[i];
  const words::InputWords* said = words::Tool(tool.ID).Input(input.Name);
  const words::InputWords none{};
  // An input without words still gets a box, with its label, example and hint empty.
  if (said == nullptr) said = &none;
  ToolField f;
  f.Box = NewLimitedEntry(look::ToolInputBytes);
  f.Box->setPlaceholderText(Q(said->Example));
  // A screen reader names the box as the page does.
  f.Box->setAccessibleName(Q(said->Label));
  f.Note = NewFieldNote(std::string(said->Hint));
  f.Refusal = words::InputTooLong(look::ToolInputBytes, input.MaxBytes, tool.ID, tool.FileSwitch(i));
  // The note is held weakly, as it can be destroyed before the box; the sentence is copied so it
  // outlives this call.
  f.Box->OnRefused = [note = QPointer<FieldNote>(f.Note), sentence = f.Refusal] {
    if (note) note->Refuse(sentence);
  };
  f.Field = FieldWith(said->Label, Sized(f.Box), f.Note);
  return f;
}

// Counts UTF-8 bytes, not characters: "é" is one character but two bytes.
std::int64_t Bytes(const LimitedEntry* box) { return box->toPlainText().toUtf8().size(); }

// An absent body, field list, note or status is shown as empty, and a kind other than code or
// fields becomes a paragraph.
QWidget* Block(const spec::DocumentBlock& block) {
  if (block.Kind == "code") {
    const std::string body = block.Body.value_or("");
    return Card(block.Title, CopyButton(body, false), {CodeBlock(body)});
  }
  if (block.Kind == "fields") {
    std::vector<FieldRow> rows;
    for (const spec::DocumentField& f : block.Fields.value_or(std::vector<spec::DocumentField>{})) {
      rows.push_back({f.Label, f.Value, f.Note.value_or(""), f.Status ? f.Status->String() : ""});
    }
    return Card(block.Title, nullptr, {Fields(rows)});
  }
  return Card(block.Title, nullptr, {Para(Body, block.Body.value_or(""))});
}

}  // namespace

std::optional<ToolField> ToolInput(std::string_view tool, std::size_t index) {
  const spec::Tool* found = spec::Find(tool);
  // With two inputs, indexes 0 and 1 pass and 2 gives none.
  if (found == nullptr || index >= found->Inputs.size()) return std::nullopt;
  return Input(*found, index);
}

ToolPage::ToolPage(const spec::Tool& tool)
    : Tool(tool), words_(words::Tool(tool.ID)), answer_(Layers({})) {
  const look::Ours& theme = look::Installed();
  Run = NewButton(Kind::Primary, std::string(words_.Action), theme.Icon("mediaPlay"));
  Clear = NewButton(Kind::Quiet, T("tool.clear"), theme.Icon("contentClear"));
  Objects rows;
  for (std::size_t i = 0; i < tool.Inputs.size(); ++i) {
    ToolField f = Input(tool, i);
    Inputs[tool.Inputs[i].Name] = f.Box;
    Notes[tool.Inputs[i].Name] = f.Note;
    // The lambda copies f, which would otherwise end with this loop pass. The connection goes with
    // the box, and the saved handle lets the destructor cut it when the page goes first.
    edits_.push_back(QObject::connect(f.Box, &QPlainTextEdit::textChanged, f.Box,
                                      [this, f] { edited(f); }));
    rows.push_back(f.Field);
  }
  rows.push_back(Row(look::GapButtons, {Run, Clear}));
  QWidget* intro = Stack(look::GapRow, {Text(Heading, words_.Title), Para(BodyMuted, words_.Summary)});
  QWidget* page = Stack(look::GapCard, {intro, Card("", nullptr, rows), answer_});
  scroll_ = VScroll(Inset(0, 0, look::InsetPage, look::InsetPage, Column(look::ProseWidth, page)));
  ShowReady();
}

ToolPage::~ToolPage() {
  // The boxes may outlive this record inside a window that is going away.
  for (const QMetaObject::Connection& c : edits_) QObject::disconnect(c);
}

// Inputs is sorted by name, so the page's first box has to be looked up through Tool.Inputs; for
// inputs named token and key, Inputs would start with key.
LimitedEntry* ToolPage::First() const {
  if (Tool.Inputs.empty()) return nullptr;
  return Inputs.at(Tool.Inputs.front().Name);
}

bool ToolPage::Ready() const {
  for (const spec::Input& input : Tool.Inputs) {
    const LimitedEntry* box = Inputs.at(input.Name);
    const std::int64_t bytes = Bytes(box);
    // A text of exactly Limit bytes passes. A tool without inputs skips the loop and is ready at
    // once.
    if (bytes > box->Limit || (bytes == 0 && !input.MayBeEmpty)) return false;
  }
  return true;
}

std::map<std::string, std::string> ToolPage::Request() const {
  std::map<std::string, std::string> request;
  for (const auto& [name, box] : Inputs) request[name] = box->toPlainText().toStdString();
  return request;
}

void ToolPage::ClearInputs() {
  for (const auto& [name, box] : Inputs) box->clear();
  // Notes are cleared separately because a refusal from OnRefused can stand under a box whose text
  // did not change.
  for (const auto& [name, note] : Notes) note->Clear();
}

void ToolPage::ShowReady() { answer(Empty(words_.Ready), false); }

void ToolPage::ShowRunning() { answer(Empty(T("tool.running")), false); }

void ToolPage::ShowRefusal(std::string_view sentence) {
  answer(Problem(T("tool.refused.title"), sentence, T("tool.refused.todo"), "", {}), true);
}

void ToolPage::ShowProblem(std::string_view title, std::string_view what, std::string_view todo,
                           std::string_view printed) {
  answer(Problem(title, what, todo, printed, {}), true);
}

void ToolPage::ShowAnswer(const spec::Document& document) { answer(AnswerCards(document), true); }

QWidget* ToolPage::Answer() const {
  const Objects shown = answer_->Children();
  return shown.empty() ? nullptr : shown.front();
}

void ToolPage::edited(const ToolField& f) {
  if (f.Box->Over()) {
    f.Note->Refuse(f.Refusal);
  } else if (f.Note->Refused()) {
    f.Note->Clear();
  }
  if (OnEdited) OnEdited();
}

// The old widget is deleted first so the area holds one, which Answer() relies on; a pointer from
// Answer() must not be kept across this call.
void ToolPage::answer(QWidget* object, bool reveal) {
  answer_->DeleteChildren();
  answer_->Add(object);
  if (reveal) Reveal(*scroll_, answer_);
}

std::unique_ptr<ToolPage> toolPage(const spec::Tool& tool) { return std::make_unique<ToolPage>(tool); }

QWidget* AnswerCards(const spec::Document& document) {
  Objects cards;
  // Without notes the card is left out, so no bare title appears; checks are treated alike.
  if (!document.Notes.empty()) {
    Objects notes;
    for (const std::string& note : document.Notes) notes.push_back(Para(BodyMuted, note));
    cards.push_back(Card(T("tool.notes"), nullptr, notes));
  }
  if (!document.Checks.empty()) {
    Objects checks;
    for (const spec::DocumentCheck& c : document.Checks) checks.push_back(Check(c.Status.String(), c.Summary));
    cards.push_back(Card(T("tool.checks"), nullptr, checks));
  }
  for (const spec::DocumentBlock& block : document.View) cards.push_back(Block(block));
  return Stack(look::GapCard, cards);
}

}  // namespace vantrel::gui::screens
