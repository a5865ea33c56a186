// The page of one offline tool: a box per input with its note, the buttons
// that run and clear it, and the answer area. The page holds no run state:
// its controller wires the buttons, enables Run and says what to show.
// Built from the catalogue alone, so a page stands without a window.
#pragma once

#include <QMetaObject>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/field_note.hpp"
#include "internal/gui/parts/limited_entry.hpp"
#include "internal/gui/parts/scroll.hpp"
#include "internal/gui/words/words.hpp"
#include "internal/tool/spec/catalogue.hpp"
#include "internal/tool/spec/document.hpp"

namespace vantrel::gui::screens {

// One input as a page builds it: the box, the note under it and the
// labelled row holding both. The box shows the refusal in the note itself.
struct ToolField {
  parts::LimitedEntry* Box = nullptr;
  parts::FieldNote* Note = nullptr;
  QWidget* Field = nullptr;
  // What the note says when the box refuses input.
  std::string Refusal;
};

// Input `index` of `tool`, or none when the catalogue has no such input.
std::optional<ToolField> ToolInput(std::string_view tool, std::size_t index);

class ToolPage {
 public:
  explicit ToolPage(const tool::spec::Tool& tool);
  ~ToolPage();
  ToolPage(const ToolPage&) = delete;
  ToolPage& operator=(const ToolPage&) = delete;

  const tool::spec::Tool& Tool;
  std::map<std::string, parts::LimitedEntry*> Inputs;
  std::map<std::string, parts::FieldNote*> Notes;
  parts::Button* Run = nullptr;
  parts::Button* Clear = nullptr;
  // Runs after any box changed; set by the controller.
  std::function<void()> OnEdited;

  // The whole page, a scroll; its container owns it.
  parts::Scroll* Object() const { return scroll_; }
  // The box of the first input, which takes the focus when the page shows.
  parts::LimitedEntry* First() const;

  // Every box within its limit, and not empty unless its input may be.
  bool Ready() const;
  // Every input's name and its box's text.
  std::map<std::string, std::string> Request() const;
  // Empties every box and shows every hint again.
  void ClearInputs();

  void ShowReady();
  void ShowRunning();
  void ShowRefusal(std::string_view sentence);
  void ShowProblem(std::string_view title, std::string_view what, std::string_view todo,
                   std::string_view printed);
  void ShowAnswer(const tool::spec::Document& document);

  // What the answer area shows now.
  QWidget* Answer() const;

 private:
  void edited(const ToolField& f);
  void answer(QWidget* object, bool reveal);

  const words::ToolWords& words_;
  parts::Box* answer_;
  parts::Scroll* scroll_;
  std::vector<QMetaObject::Connection> edits_;
};

// The page of `tool`.
std::unique_ptr<ToolPage> toolPage(const tool::spec::Tool& tool);

// The cards of a tool's answer: its notes, its checks, then one card per
// block of its view, stacked.
QWidget* AnswerCards(const tool::spec::Document& document);

}  // namespace vantrel::gui::screens
