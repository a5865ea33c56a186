/*
 * Runs the toolkit's folder dialog modally and turns its outcome into a path or nothing.
 * chooserStart prepares the start from the box's text; the empty string it gives for an unusable
 * text makes chooseFolder set no folder.
 */
#include "internal/gui/window/saving_chooser.hpp"

#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QWindow>

#include "internal/base/utf8.hpp"
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/window/frame.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::window {

std::optional<std::string> chooseFolder(QWidget* over, const std::string& start) {
  QFileDialog dialog(over, QString::fromStdString(words::T("save.choose.title")));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(words::T("save.choose.use")));
  dialog.setLabelText(QFileDialog::Reject, QString::fromStdString(words::T("action.cancel")));
  // On a small screen its buttons would otherwise lie past the edge; the
  // window manager frames it as it framed the window.
  const QSize wanted(look::ChooserWidth, look::ChooserHeight);
  // A window without a native handle yet has no frame to measure, so empty margins are used.
  const QWindow* window = over->window()->windowHandle();
  const QMargins frame = window != nullptr ? window->frameMargins() : QMargins();
  dialog.resize(PlaceOn(wanted, wanted, over->screen()->availableGeometry(), frame).Client.size());
  look::Dressed(&dialog);
  if (!start.empty()) dialog.setDirectory(QString::fromStdString(start));
  // An accepted dialog with nothing selected counts as dismissed, which also keeps front() below
  // off an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::string chooserStart(std::string_view folderText) {
  const std::string folder(base::TrimSpace(folderText));
  // QDir would resolve a relative text such as "tmp" against the process's working folder, so it
  // is turned away first.
  if (!folder.starts_with('/')) return "";
  const QDir dir(QString::fromStdString(folder));
  return dir.exists() && dir.isReadable() ? folder : "";
}

}  // namespace vantrel::gui::window
