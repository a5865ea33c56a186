// The save dialog's view: the folder and name boxes, its four buttons and
// the six states it shows, and the menu rows of the save forms. Built from
// plain values, so the gallery shows it without a window.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/button.hpp"
#include "internal/gui/parts/menu.hpp"
#include "internal/gui/request/request.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::screens {

struct SaveView {
  QLineEdit* Folder = nullptr;
  QLineEdit* Name = nullptr;
  parts::Button* Choose = nullptr;
  parts::Button* Cancel = nullptr;
  parts::Button* Save = nullptr;
  parts::Button* Close = nullptr;
  QWidget* form = nullptr;      // the two labelled rows
  parts::Box* said = nullptr;   // the sentence of the state
  parts::Box* done = nullptr;   // the saved message and its path
  QWidget* asking = nullptr;    // Cancel and Save
  QWidget* finished = nullptr;  // Close

  void Asking();
  void Unusable(std::string_view sentence);
  // `name` is the file's name alone; Save reads Replace.
  void Taken(std::string_view name);
  // Every control but Close disabled.
  void Writing();
  void Failed(std::string_view sentence);
  // Final: the form gives way to the path and Close.
  void Done(std::string_view path);
  // Save is enabled exactly when `ready` and the folder box is enabled.
  void SetReady(bool ready);

  // Shows `sentence` in said (none: said empty and hidden), labels Save with
  // `label` and enables the boxes, Choose, Cancel and Save when `usable`.
  void answer(QWidget* sentence, const words::Key& label, bool usable);
};

struct SaveDialogParts {
  QWidget* Dialog = nullptr;  // parentless; the caller owns it
  SaveView View;
};

// The dialog for `format`, its boxes holding `folder` and `name`, asking.
SaveDialogParts SaveDialog(const request::Format& format, std::string_view folder, std::string_view name);
// The same for the format at `index` of SaveFormats.
SaveDialogParts SaveDialogFor(std::size_t index, std::string_view folder, std::string_view name);

// The menu rows of the save forms, in the order of SaveFormats.
std::vector<parts::MenuItem> SaveChoices();

}  // namespace vantrel::gui::screens
