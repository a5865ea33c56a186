// The window's judge of a finished run: the first input byte holds the exit
// code (its low three bits) and how the run went (a bit each: the program
// was missing, did not start, overran its limit, wrote too much on standard
// output, on standard error), then come standard output up to the first
// NUL byte and standard error after it. A run is either a report to draw, kept byte for byte and opened
// at one of its layers, or one trouble with its sentences; the excerpt of
// standard error is at most twenty lines and a note, in UTF-8.
#include <algorithm>

#include "internal/base/utf8.hpp"
#include "internal/gui/flow/judge.hpp"
#include "tests/fuzz/property.hpp"

namespace flow = vantrel::gui::flow;
using vantrel::fuzz::Require;

namespace {

constexpr std::string_view kVersion = "0.1.0";

void RequireJudged(const flow::Process& process) {
  const flow::Outcome outcome = flow::judge(process, kVersion, 20);
  if (outcome.Trouble) {
    const flow::Trouble& t = *outcome.Trouble;
    Require(t.Kind != flow::Kind::None, "a trouble has a kind");
    Require(vantrel::base::ValidUTF8(t.Printed), "the excerpt is UTF-8");
    Require(std::ranges::count(t.Printed, '\n') <= flow::maxPrintedLines, "the excerpt is at most twenty lines and a note");
    const flow::Sentences said = t.Sentences();
    // A refusal's words are what vantrel printed.
    Require(!said.Title.empty() && !said.Todo.empty() && (!said.What.empty() || t.Kind == flow::Kind::Refused),
            "a trouble says what happened and what to do");
    return;
  }
  Require(outcome.Document == process.Out, "a report is kept byte for byte");
  Require(!outcome.Report.Layers.empty(), "a report drawn has layers");
  Require(outcome.Open >= 0 && static_cast<std::size_t>(outcome.Open) < outcome.Report.Layers.size(),
          "a report opens at one of its layers");
  Require(outcome.Report.Verdict.ExitCode == process.Code, "a report drawn names the run's exit code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto [out, printed] = vantrel::fuzz::SplitAt(vantrel::fuzz::Text(data + 1, size - 1), '\0');
  flow::Process process;
  process.Program = "/usr/bin/vantrel";
  process.Out = std::string(out);
  process.Printed = std::string(printed);
  process.Code = data[0] & 7;
  process.Missing = data[0] & 0x08;
  if (data[0] & 0x10) process.StartFailed = vantrel::base::Error::New("permission denied");
  if (data[0] & 0x20) process.Stopped = vantrel::base::DeadlineExceeded;
  process.OutTooLong = data[0] & 0x40;
  process.PrintedTooLong = data[0] & 0x80;
  RequireJudged(process);
  return 0;
}
