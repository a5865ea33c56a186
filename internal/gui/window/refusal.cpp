/*
 * Turns the captured log and the failure from showing into one sentence, writes it to errOut and
 * adds the renderer's sentence when there is one. Both, set apart by a blank line, then go into a
 * message box if `dialog` allows it. The box comes last because it blocks until it is dismissed.
 */
#include "internal/gui/window/refusal.hpp"

#include <QMessageBox>
#include <QString>

#include "internal/base/utf8.hpp"
#include "internal/gui/window/second_attempt.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::window {

using words::Fill;
using words::T;

std::string CauseFrom(std::string_view logged, const std::optional<std::string>& failure) {
  constexpr std::string_view kCause = "Cause:";
  std::optional<std::string_view> cause;
  while (!logged.empty()) {
    size_t end = logged.find('\n');
    std::string_view line = logged.substr(0, end);
    // For "a\nb" `line` is "a" and "b" is left for the next round; a last line without a newline
    // leaves nothing, which ends the loop.
    logged = end == std::string_view::npos ? std::string_view() : logged.substr(end + 1);
    size_t at = line.find(kCause);
    if (at != std::string_view::npos) cause = base::TrimSpace(line.substr(at + kCause.size()));
  }
  // A "Cause:" with nothing after it still counts as found, so it wins over `failure` and leads to
  // the plain sentence.
  if (cause) return std::string(*cause);
  return failure.value_or("");
}

std::string Refusal(std::string_view cause) {
  if (cause.empty()) return T("refusal.window");
  return Fill(T("refusal.window.cause"), {cause});
}

void SayInADialog(std::string_view title, std::string_view body) {
  if (title.find('\0') != std::string_view::npos || body.find('\0') != std::string_view::npos) return;
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(title.data(), qsizetype(title.size())),
                  QString::fromUtf8(body.data(), qsizetype(body.size())), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void Refuse::operator()(const base::Error& why, const std::optional<std::string>& failure) const {
  std::string sentence = Refusal(CauseFrom(said ? said->Text() : "", failure));
  errOut(sentence + "\n");
  std::string body = sentence;
  std::string extra = RendererSentence(why, loaded);
  if (!extra.empty()) {
    errOut(extra + "\n");
    body += "\n\n" + extra;
  }
  if (dialog) SayInADialog(T("refusal.title"), body);
}

}  // namespace vantrel::gui::window
