/*
 * Drives one save as a small state machine. Press turns the typed folder and name into a path and,
 * if nothing stands in the way, into the arguments of a run; the caller starts that run and hands
 * its Process to Finish, which settles on done or failed. While a run is going and after it has
 * succeeded, Press yields nothing, so one Save has at most one run at a time. The remaining
 * functions turn a Process into the sentence the user reads.
 */
#include "internal/gui/flow/save.hpp"

#include "internal/base/path.hpp"
#include "internal/base/utf8.hpp"
#include "internal/core/exitcode/exitcode.hpp"
#include "internal/gui/flow/save_target.hpp"
#include "internal/gui/flow/wording.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::flow {

namespace {

using words::Fill;
using words::T;

bool lowerAscii(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::string Save::Folder() const { return path_.empty() ? "" : base::DirPath(path_); }

std::optional<std::vector<std::string>> Save::Press(std::string_view folder, std::string_view name,
                                                    const Present& present) {
  if (step_ == SaveWriting || step_ == SaveDone) return std::nullopt;
  Target t = target(folder, name, format_.Ending);
  if (!t.Said.empty()) {
    step_ = SaveUnusable;
    said_ = std::move(t.Said);
    return std::nullopt;
  }
  // Worked out before path_ is overwritten, because consent to replace holds only for the path
  // that was asked about: after /r/x.html was found taken, a press on an existing /r/y.html asks
  // again.
  const bool again = step_ == SaveTaken && path_ == t.Path;
  said_.clear();
  path_ = std::move(t.Path);
  if (!again && present(path_)) {
    step_ = SaveTaken;
    return std::nullopt;
  }
  step_ = SaveWriting;
  return request::SaveArgs(format_, path_);
}

void Save::Changed() {
  if (step_ == SaveUnusable || step_ == SaveTaken || step_ == SaveFailed) {
    step_ = SaveAsking;
    said_.clear();
  }
}

void Save::Finish(const Process& process) {
  if (step_ != SaveWriting) return;
  said_ = notWritten(process);
  step_ = said_.empty() ? SaveDone : SaveFailed;
}

Save NewSave(request::Format format) { return Save(std::move(format)); }

bool SaveReady(std::string_view folder, std::string_view name) {
  return !base::TrimSpace(folder).empty() && !base::TrimSpace(name).empty();
}

std::string notWritten(const Process& process) {
  if (process.Missing) return Fill(T("problem.missing.what"), {process.Program});
  if (process.StartFailed) {
    return Fill(T("problem.notstarted.what"),
                {process.Program, withoutFullStop(process.StartFailed.Message())});
  }
  // Stands before the test of Stopped, so a run that exited with 0 counts as written even if its
  // context ended at the same moment.
  if (process.Code == 0) return "";
  if (process.Stopped) {
    return Fill(T("save.stopped"), {std::to_string(SaveLimit.count())});
  }
  if (std::string first = firstSentence(process.Printed); !first.empty()) return first;
  const core::exitcode::Code code(process.Code);
  if (code.Valid()) return Fill(T("save.ended.code"), {process.Code, code.Name()});
  return T("save.ended");
}

std::string firstSentence(std::string_view printed) {
  const std::string text = base::ToValidUTF8(printed);
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = base::TrimSpace(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Eight is the length of "vantrel:". A line that held nothing else is now empty, and the loop
    // moves on to the next.
    if (line.starts_with("vantrel:")) line = base::TrimSpace(line.substr(8));
    if (!line.empty()) return asSentence(withoutFullStop(line));
  }
  return "";
}

std::string asSentence(std::string_view text) {
  std::string s(text);
  if (s.size() >= 2 && lowerAscii(s[0]) && lowerAscii(s[1])) s[0] = static_cast<char>(s[0] - 'a' + 'A');
  s += '.';
  return s;
}

}  // namespace vantrel::gui::flow
