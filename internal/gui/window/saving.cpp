/*
 * Drives one save from the dialog's widgets to a vantrel run and back. User actions go to `save_`,
 * which decides the step, and show() then brings the view in line with it. A press that yields
 * arguments starts a run under a time limit held in `stop_`, and the run's answer comes back
 * through finish().
 */
#include "internal/gui/window/saving.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vantrel::gui::window {

bool present(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit, hence the fallback size. The strings in `entry` point
  // into this buffer, so the path is copied into the result before the buffer goes.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry{};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return "";
  }
  return found->pw_dir;
}

std::string startFolder(const QSettings& prefs) {
  if (prefs.contains(kSaveFolder)) return prefs.value(kSaveFolder).toString().toStdString();
  return homeFolder();
}

saveDialog::saveDialog(SaveHost host, const request::Format& format, std::string_view folder,
                       std::string_view name, std::string document)
    : host_(std::move(host)), save_(flow::NewSave(format)), document_(std::move(document)) {
  screens::SaveDialogParts parts = screens::SaveDialog(format, folder, name);
  view_ = parts.View;
  // The canvas is the Qt parent and may delete the pop-up first; the QPointer then reads null,
  // which is why show, close and the destructor test it.
  pop_ = new ModalPop(host_.canvas, parts.Dialog);
}

saveDialog::~saveDialog() {
  // The pop-up may hold the button whose tap closed the dialog.
  if (pop_) pop_->deleteLater();
}

std::function<void()> saveDialog::later(void (saveDialog::*step)()) {
  // Held weakly: a strong pointer would let the pop-up's widgets keep the dialog alive, while the
  // pop-up itself waits for the dialog's destructor. The lock keeps the dialog alive while the
  // step runs.
  return [self = weak_from_this(), step] {
    if (auto d = self.lock()) ((*d).*step)();
  };
}

void saveDialog::wire() {
  for (QLineEdit* box : {view_.Folder, view_.Name}) {
    QObject::connect(box, &QLineEdit::textChanged, box, later(&saveDialog::changed));
    QObject::connect(box, &QLineEdit::returnPressed, box, later(&saveDialog::press));
  }
  view_.Choose->OnTapped = later(&saveDialog::choose);
  view_.Cancel->OnTapped = later(&saveDialog::close);
  view_.Save->OnTapped = later(&saveDialog::press);
  view_.Close->OnTapped = later(&saveDialog::close);
  // Escape is the dialog's way out where it has one: Cancel, or Close once saved.
  pop_->OnEscape = [close = later(&saveDialog::close), view = view_] {
    if ((!view.asking->isHidden() && view.Cancel->isEnabled()) || !view.finished->isHidden())
      close();
  };
}

void saveDialog::press() {
  std::optional<std::vector<std::string>> args =
      save_.Press(view_.Folder->text().toStdString(), view_.Name->text().toStdString(), host_.present);
  // Needed even when no run starts, since a press can also end in Unusable or Taken.
  show();
  if (!args) return;
  stop_.emplace(base::WithTimeout(base::Context::Background(), flow::SaveLimit));
  // The dialog stays until its answer comes, even when closed meanwhile.
  host_.wait(stop_->ctx(), host_.port, std::move(*args), document_,
             [self = shared_from_this()](flow::Process process) { self->finish(process); });
}

void saveDialog::finish(const flow::Process& process) {
  end();
  save_.Finish(process);
  if (save_.Step() == flow::SaveDone && host_.prefs != nullptr) {
    host_.prefs->setValue(kSaveFolder, QString::fromStdString(save_.Folder()));
    host_.prefs->sync();
  }
  show();
}

void saveDialog::show() {
  switch (save_.Step()) {
    case flow::SaveAsking:
      view_.Asking();
      break;
    case flow::SaveUnusable:
      view_.Unusable(save_.Said());
      break;
    case flow::SaveTaken:
      // Keeps what follows the last slash: "/tmp/r.md" gives "r.md". Without a slash, npos + 1
      // wraps to 0 and the whole path stays.
      view_.Taken(save_.Path().substr(save_.Path().rfind('/') + 1));
      break;
    case flow::SaveWriting:
      view_.Writing();
      break;
    case flow::SaveDone:
      view_.Done(save_.Path());
      view_.Close->setFocus(Qt::OtherFocusReason);
      break;
    case flow::SaveFailed:
      view_.Failed(save_.Said());
      break;
  }
  view_.SetReady(flow::SaveReady(view_.Folder->text().toStdString(), view_.Name->text().toStdString()));
  // Last, because the texts and parts just shown or hidden change the content's minimum size.
  if (pop_) pop_->Fit();
}

void saveDialog::choose() {
  const std::optional<std::string> chosen =
      chooser(host_.canvas, chooserStart(view_.Folder->text().toStdString()));
  // A changed text fires textChanged, which runs changed() and so withdraws a pending Replace
  // question.
  if (chosen) view_.Folder->setText(QString::fromStdString(*chosen));
}

void saveDialog::close() {
  // The host's callback may drop the last other reference to this dialog; `keep` holds it until
  // the function returns.
  const std::shared_ptr<saveDialog> keep = shared_from_this();
  end();
  if (pop_) pop_->hide();
  if (host_.closed) host_.closed();
}

void saveDialog::changed() {
  save_.Changed();
  show();
}

// Destroying the scope cancels its context, which is how a run still going is told to stop; with
// no run it does nothing.
void saveDialog::end() { stop_.reset(); }

std::shared_ptr<saveDialog> OpenSaveDialog(SaveHost host, const request::Format& format, std::string_view folder,
                                           std::string_view name, std::string document) {
  auto dialog = std::make_shared<saveDialog>(std::move(host), format, folder, name, std::move(document));
  // Not possible in the constructor: weak_from_this is empty until the shared_ptr exists.
  dialog->wire();
  dialog->show();
  dialog->pop_->show();
  dialog->pop_->raise();
  dialog->view_.Name->setFocus(Qt::OtherFocusReason);
  dialog->view_.Name->selectAll();
  return dialog;
}

}  // namespace vantrel::gui::window
