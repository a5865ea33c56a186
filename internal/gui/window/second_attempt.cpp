/*
 * Decides whether the window may be started again and turns each way that fails into an error with
 * its own kind. Try returns at the first check that fails, wrapping the reason with one of the
 * constructors here. RendererSentence and LoadingSentence later ask for that kind with base::As to
 * choose the words, so they never have to parse a message.
 */
#include "internal/gui/window/second_attempt.hpp"

#include "internal/gui/flow/wording.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::window {

using words::Fill;
using words::T;

base::Error AlreadySoftwareError() { return base::Error::Typed("--software-gl", AlreadySoftware{}); }

base::Error NotShippedError(std::string system) {
  // Copied first: arguments are evaluated in no fixed order, so reading system beside the move
  // could find it already emptied.
  std::string text = system;
  return base::Error::Typed(std::move(text), NotShipped{std::move(system)});
}

base::Error NotBesideError(std::string path) {
  std::string text = path;
  return base::Error::Typed(std::move(text), NotBeside{std::move(path)});
}

base::Error NotReadableError(base::Error err) {
  std::string text = err.Message();
  return base::Error::Typed(std::move(text), NotReadable{}, std::move(err));
}

base::Error StartFailedError(base::Error err) {
  std::string text = err.Message();
  return base::Error::Typed(std::move(text), StartFailed{}, std::move(err));
}

base::Error LoadFailedError(std::string name, base::Error err) {
  std::string text = name + ": " + err.Message();
  return base::Error::Typed(std::move(text), LoadFailed{std::move(name)}, std::move(err));
}

Ended SecondAttempt::Try() const {
  if (launch.SoftwareGL) return {0, AlreadySoftwareError()};
  if (system != "windows") return {0, NotShippedError(system)};
  // All three calls are needed from here on, and an empty std::function would throw when called.
  if (!executableDir || !beside || !start) {
    return {0, StartFailedError(base::Error::New("this build cannot start the window again"))};
  }
  base::Result<std::string> folder = executableDir();
  if (!folder) return {0, StartFailedError(folder.error())};
  auto [missing, err] = beside(*folder);
  if (err) return {0, NotReadableError(err)};
  if (!missing.empty()) return {0, NotBesideError(missing)};
  if (errOut) errOut(T("software.again") + "\n");
  std::vector<std::string> again = launch.Args;
  // The switch goes onto a copy of the arguments. The new process reads it as SoftwareGL and so
  // stops at the first check above.
  again.push_back("--software-gl");
  auto [code, startErr] = start(again);
  if (startErr) return {0, StartFailedError(startErr)};
  return {code, {}};
}

base::Error LoadRendererBeside() { return NotShippedError("linux"); }

std::string LoadingSentence(const base::Error& loaded) {
  // Asked before the general test, since NotShipped is an error too and would otherwise be worded
  // as a failed load.
  if (base::As<NotShipped>(loaded)) return T("software.notshipped");
  if (loaded) return Fill(T("software.notloaded"), {WithoutFullStop(loaded)});
  return T("software.drawing");
}

std::string RendererSentence(const base::Error& why, const base::Error& loaded) {
  if (const NotBeside* missing = base::As<NotBeside>(why)) {
    return Fill(T("software.notbeside"), {missing->Path});
  }
  if (base::As<NotReadable>(why)) return Fill(T("software.notreadable"), {WithoutFullStop(why.Cause())});
  if (base::As<StartFailed>(why)) return Fill(T("software.startfailed"), {WithoutFullStop(why.Cause())});
  if (base::As<AlreadySoftware>(why)) {
    // Only a process already started with the switch looks at loaded: no renderer shipped adds
    // nothing, a failed load is quoted, and a successful one did not help.
    if (base::As<NotShipped>(loaded)) return "";
    if (loaded) return Fill(T("software.notloaded"), {WithoutFullStop(loaded)});
    return T("software.didnothelp");
  }
  return "";
}

std::string WithoutFullStop(const base::Error& err) { return flow::withoutFullStop(err.Message()); }

}  // namespace vantrel::gui::window
