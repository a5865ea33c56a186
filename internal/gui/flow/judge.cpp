/*
 * Turns a finished Process into an Outcome through a chain of tests that return at the first
 * match. The excerpt of standard error is made before the first test, so it travels with whichever
 * trouble is returned. Only a document that passes them all is moved into the Outcome with its
 * bytes.
 */
#include "internal/gui/flow/judge.hpp"

#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/utf8.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::flow {
namespace {

// The views point into `text`, which must outlive them. What follows the last LF is added as well,
// so "a\n" gives "a" and an empty line, and empty text gives one empty line.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // A CR before the LF goes with the trailing blanks.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
      line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

Outcome troubled(Trouble trouble) {
  Outcome outcome;
  outcome.Trouble = std::move(trouble);
  return outcome;
}

}  // namespace

std::string excerpt(std::string_view printed, bool more) {
  const std::string text = base::ToValidUTF8(printed);
  std::vector<std::string_view> lines = linesOf(text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Empty lines at the end are gone by now, so 20 lines followed by 5 empty ones do not count as
  // cut.
  if (lines.size() > static_cast<std::size_t>(maxPrintedLines)) {
    lines.resize(maxPrintedLines);
    more = true;
  }
  // With nothing left to show, the closing note is dropped too, even when `more` is set.
  if (lines.empty()) return {};
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  if (more) out += "\n" + words::T("problem.printed.cut");
  return out;
}

int opening(const model::Report& report) {
  if (report.Verdict.Layer.empty()) return 0;
  for (std::size_t i = 0; i < report.Layers.size(); ++i) {
    if (report.Layers[i].ID == report.Verdict.Layer) return static_cast<int>(i);
  }
  return 0;
}

Outcome judge(const Process& p, std::string_view version, double limit) {
  Trouble t;
  t.Printed = excerpt(p.Printed, p.PrintedTooLong);
  auto with = [&t](Kind kind) {
    t.Kind = kind;
    return troubled(t);
  };
  if (p.Missing) {
    t.Program = p.Program;
    return with(Kind::Missing);
  }
  if (p.StartFailed) {
    t.Program = p.Program;
    t.Said = p.StartFailed.Message();
    return with(Kind::NotStarted);
  }
  if (base::Is(p.Stopped, base::DeadlineExceeded)) {
    t.Limit = limit;
    return with(Kind::Overran);
  }
  // A cancelled run passes the deadline test and is judged by its output and code like any other.
  if (p.Out.empty()) {
    t.Code = p.Code;
    return with(p.Code == 2 || p.Code == 3 ? Kind::Refused : Kind::Crashed);
  }
  if (p.OutTooLong) return with(Kind::TooLong);
  // Reading only the head first lets another release be named as such even when its whole document
  // would not decode here.
  const auto head = model::ReadHead(p.Out);
  if (!head) {
    t.Said = head.error().Message();
    return with(Kind::NotAReport);
  }
  if (head->Schema.empty() || head->Version.empty()) return with(Kind::NoHead);
  // The version first: a report of another release is called that, whatever
  // its schema.
  if (head->Version != version) {
    t.Theirs = head->Version;
    t.Ours = std::string(version);
    return with(Kind::OtherVersion);
  }
  if (head->Schema != kSchema) {
    t.Theirs = head->Schema;
    t.Ours = std::string(kSchema);
    return with(Kind::OtherSchema);
  }
  auto report = model::Decode(p.Out);
  if (!report) {
    t.Said = report.error().Message();
    return with(Kind::NotAReport);
  }
  if (report->Verdict.ExitCode != p.Code) {
    t.Reported = report->Verdict.ExitCode;
    t.Code = p.Code;
    return with(Kind::OtherExit);
  }
  if (report->Layers.empty()) return with(Kind::NoLayers);
  Outcome outcome;
  // The layer is looked up before the next line moves the report away.
  outcome.Open = opening(*report);
  outcome.Report = std::move(*report);
  outcome.Document = p.Out;
  return outcome;
}

}  // namespace vantrel::gui::flow
