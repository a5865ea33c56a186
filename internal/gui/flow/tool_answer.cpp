/*
 * Sorts a finished tool run into a document, a refusal or a problem. JudgeTool first asks whether
 * the run started and ended by itself, then looks at the exit code and the amount of output, and
 * only then lets readToolDocument parse the output and compare its version, schema and tool. The
 * order matters, since later tests take for granted what earlier ones ruled out. Matches stands
 * apart and filters the list of tools.
 */
#include "internal/gui/flow/tool_answer.hpp"

#include <array>

#include "internal/base/context.hpp"
#include "internal/base/utf8.hpp"
#include "internal/gui/flow/judge.hpp"
#include "internal/gui/flow/tool_request.hpp"
#include "internal/gui/flow/wording.hpp"
#include "internal/gui/words/words.hpp"
#include "internal/tool/spec/catalogue.hpp"

namespace vantrel::gui::flow {

namespace {

using words::Fill;
using words::T;

namespace spec = vantrel::tool::spec;

// The run's limit as its sentences give it.
constexpr int kLimitSeconds = static_cast<int>(ToolLimit.count());

ToolAnswer problem(Sentences s) { return {.Problem = std::move(s)}; }

}  // namespace

ToolAnswer JudgeTool(std::string_view tool, std::string_view version, const Process& process) {
  const std::string todo = Fill(T("tool.todo"), {tool});
  const std::string printed = excerpt(process.Printed, process.PrintedTooLong);
  // Adds this run's excerpt of standard error to each problem built with it. It is passed on to
  // readToolDocument, which therefore needs no access to the Process.
  const ProblemMaker make = [&](std::string title, std::string what, std::string todoText) {
    return Sentences{std::move(title), std::move(what), std::move(todoText), printed};
  };
  // This test and the next come before any look at the exit code: a program that never ran has
  // code 0 and no output, and would otherwise be reported as a crash.
  if (process.Missing) {
    return problem(Trouble{.Kind = Kind::Missing, .Program = process.Program}.Sentences());
  }
  if (process.StartFailed) {
    return problem(Trouble{.Kind = Kind::NotStarted,
                           .Program = process.Program,
                           .Said = process.StartFailed.Message()}
                       .Sentences());
  }
  // A stopped run may carry any exit code and even a whole document, so this is settled before
  // both. Only the deadline is a problem to show; another reason gives an empty answer.
  if (process.Stopped) {
    if (!base::Is(process.Stopped, base::DeadlineExceeded)) return {};
    return problem(make(T("tool.overran.title"),
                        Fill(T("tool.overran.what"), {std::to_string(kLimitSeconds)}), todo));
  }
  // Code 3 alone is not enough. With output, or without a usable line on standard error, the run
  // falls through to the crash below.
  if (process.Code == 3 && process.Out.empty()) {
    if (std::string said = refusal(process.Printed); !said.empty()) return {.Refusal = said};
  }
  if (process.Code != 0 || process.Out.empty()) {
    return problem(make(T("tool.crashed.title"), Fill(T("tool.crashed.what"), {process.Code}), todo));
  }
  // Decided before parsing: the kept output is limited to MaxDocument bytes, so a longer document
  // would only show up as broken JSON.
  if (process.OutTooLong) {
    return problem(make(T("tool.unreadable.title"),
                        Fill(T("problem.unreadable.long"), {MaxDocumentMiB}), todo));
  }
  return readToolDocument(tool, process.Out, version, make, todo);
}

ToolAnswer readToolDocument(std::string_view tool, std::string_view out, std::string_view version,
                            const ProblemMaker& problemOf, const std::string& todo) {
  auto doc = spec::ReadDocument(out);
  if (!doc) {
    return problem(problemOf(T("tool.unreadable.title"),
                             Fill(T("tool.unreadable.what"), {withoutFullStop(doc.error().Message())}),
                             todo));
  }
  // Compared before the tool, so a document from another release is reported as such even if it
  // also names another tool.
  if (doc->Program.Version != version || doc->SchemaVersion != spec::kDocumentSchema) {
    return problem(problemOf(T("problem.version.title"),
                             Fill(T("tool.version.what"), {version, doc->Program.Version}),
                             T("problem.version.todo")));
  }
  if (doc->Tool != tool) {
    return problem(problemOf(T("tool.unreadable.title"),
                             Fill(T("tool.unreadable.what"), {"it answers for another tool"}), todo));
  }
  return {.Document = std::move(*doc)};
}

// Looks at one line only. If the first line with text is just "vantrel:", the result is empty even
// when more lines follow, and JudgeTool then reports a crash.
std::string refusal(std::string_view printed) {
  constexpr std::string_view ends = " \t\r\n";
  const std::size_t first = printed.find_first_not_of(ends);
  if (first == std::string_view::npos) return "";
  std::string_view line = printed.substr(first, printed.find_last_not_of(ends) - first + 1);
  line = line.substr(0, line.find('\n'));
  if (line.starts_with("vantrel:")) line.remove_prefix(std::string_view("vantrel:").size());
  // On an empty line the search gives npos, and substr would throw; min turns that into the line's
  // size and so into an empty line.
  line = line.substr(std::min(line.size(), line.find_first_not_of(ends)));
  // When nothing but blanks is left, npos + 1 wraps to 0 and the line becomes empty.
  line = line.substr(0, line.find_last_not_of(ends) + 1);
  if (line.empty()) return "";
  const base::Decoded head = base::DecodeRune(line);
  std::string sentence;
  base::AppendRune(sentence, base::ToUpper(head.rune));
  // An invalid first byte stays as it was.
  if (head.rune == base::kRuneError && head.width == 1) sentence = line.substr(0, 1);
  sentence += line.substr(head.width);
  if (!sentence.ends_with('.')) sentence += '.';
  return sentence;
}

bool Matches(std::string_view tool, std::string_view query) {
  const spec::Tool* found = spec::Find(tool);
  if (found == nullptr) return false;
  const words::ToolWords& w = words::Tool(tool);
  // The window's own title and summary are searched along with the catalogue's words, so a tool
  // can be found by what the user sees in the list.
  const std::array<std::string, 2> extra = {std::string(w.Title), std::string(w.Summary)};
  return found->Match(query, extra);
}

}  // namespace vantrel::gui::flow
