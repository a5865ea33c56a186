// The save dialog's controller: it turns the user's actions into the steps
// of a Save, runs the save through vantrel and remembers the folder of the
// last saved report. On the user-interface thread only.
#pragma once

#include <QPointer>
#include <QSettings>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "internal/base/context.hpp"
#include "internal/gui/beside/wait_for.hpp"
#include "internal/gui/flow/port.hpp"
#include "internal/gui/flow/save.hpp"
#include "internal/gui/request/request.hpp"
#include "internal/gui/screens/save_dialog.hpp"
#include "internal/gui/window/saving_chooser.hpp"
#include "internal/gui/window/saving_pop.hpp"

namespace vantrel::gui::window {

// The one preference: the folder of the last saved report.
inline constexpr const char* kSaveFolder = "save.folder";

// Whether `path` itself is a regular file; a link is not followed.
bool present(const std::string& path);

// $HOME, else the password database's home of this user; empty when
// neither says.
std::string homeFolder();

// The folder a new dialog offers: the preference, else the home folder.
std::string startFolder(const QSettings& prefs);

// What the dialog takes of the window.
struct SaveHost {
  QWidget* canvas = nullptr;  // the window the pop-up covers
  std::shared_ptr<const flow::Port> port;
  beside::Wait wait;
  flow::Present present;
  QSettings* prefs = nullptr;
  std::function<void()> closed;  // the window forgets the dialog
};

class saveDialog final : public std::enable_shared_from_this<saveDialog> {
 public:
  // Use OpenSaveDialog.
  saveDialog(SaveHost host, const request::Format& format, std::string_view folder, std::string_view name,
             std::string document);
  ~saveDialog();
  saveDialog(const saveDialog&) = delete;
  saveDialog& operator=(const saveDialog&) = delete;

  // Save, Replace or Enter in a box.
  void press();
  // The save run ended.
  void finish(const flow::Process& process);
  // Puts the view in the state of the save's step.
  void show();
  // Choose: the folder chooser, then its answer in the folder box.
  void choose();
  // Cancel or Close: a running save is stopped and the pop-up hidden.
  void close();
  // The folder or the name was edited.
  void changed();
  // Stops the running save, if any.
  void end();

  bool running() const { return stop_.has_value(); }
  const flow::Save& save() const { return save_; }
  screens::SaveView& view() { return view_; }
  ModalPop* pop() const { return pop_; }

  // Answers Choose; tests answer in its place.
  Chooser chooser = chooseFolder;

 private:
  friend std::shared_ptr<saveDialog> OpenSaveDialog(SaveHost, const request::Format&, std::string_view,
                                                    std::string_view, std::string);
  void wire();
  std::function<void()> later(void (saveDialog::*step)());

  SaveHost host_;
  flow::Save save_;
  screens::SaveView view_;
  QPointer<ModalPop> pop_;
  std::string document_;
  std::optional<base::CancelScope> stop_;
};

// Builds the dialog over the host's canvas for `format`, its boxes holding
// `folder` and `name`, and shows it with the whole name selected. `document`
// is the report exactly as the diagnosis printed it.
std::shared_ptr<saveDialog> OpenSaveDialog(SaveHost host, const request::Format& format, std::string_view folder,
                                           std::string_view name, std::string document);

}  // namespace vantrel::gui::window
