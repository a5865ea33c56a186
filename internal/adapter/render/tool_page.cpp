/*
 * Builds the console page of a tool's outcome and the escaped copy of an outcome. RenderTool
 * appends header, notes, checks, view blocks and a closing line to one string and hands it to the
 * writer in a single call, whose error it returns. The outcome's free texts go through Visible
 * before their width is measured or they are wrapped, because an escape takes more columns than
 * the character it replaces. Sections without entries leave no heading behind.
 */
#include "internal/adapter/render/tool_page.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "internal/adapter/render/flow.hpp"
#include "internal/adapter/render/report_text.hpp"
#include "internal/adapter/render/terminal.hpp"
#include "internal/adapter/render/visible.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::adapter::render {
namespace {

namespace spec = tool::spec;
using core::status::Status;

// Escapes come before the split into pieces, so a line feed in the text shows as an escape and
// does not start a new line. The extra gap widens the space before the first piece only; empty
// text has no first piece to widen.
std::vector<Piece> Paragraph(std::string_view text, int first_gap_extra = 0) {
  std::vector<Piece> pieces = Prose(Visible(text));
  if (!pieces.empty()) pieces.front().gap += first_gap_extra;
  return pieces;
}

void WriteToolNotes(std::string& out, const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  out += "\nNOTES\n";
  for (const std::string& note : notes) WriteFlow(out, "  ", 2, 2, Paragraph(note));
}

void WriteChecks(std::string& out, const Terminal& t, const std::vector<spec::Check>& checks) {
  if (checks.empty()) return;
  out += "\nCHECKS\n";
  // A first pass finds the widest status so that all summaries start in the same column.
  int status_width = 0;
  for (const spec::Check& c : checks) status_width = std::max(status_width, WidthOf(c.Status.String()));
  for (const spec::Check& c : checks) {
    std::string lead = "  " + t.Badge(c.Status) + " " + t.PaddedStatus(c.Status, status_width);
    // Counted in columns, not taken from the length of lead, which may hold colour codes. The 3 is
    // the indent of two plus the space after the badge: with UNKNOWN as widest status and a
    // one-wide mark it is 7 + 1 + 3 = 11, and wrapped lines start at 13.
    int lead_width = status_width + t.MarkerWidth(c.Status) + 3;
    WriteFlow(out, lead, lead_width, lead_width + 2, Paragraph(c.Summary, 2));
  }
}

// The mark column: nothing when no row has a status, else the badge or
// blanks, padded so labels line up.
std::string FieldMark(const Terminal& t, const Status& s, int width) {
  if (width == 0) return "";
  if (s.Empty()) return std::string(static_cast<std::size_t>(width), ' ');
  int used = t.MarkerWidth(s);
  // With a mark column of 2, a one-wide badge gets one blank and a two-wide one gets none. The max
  // keeps a negative difference from becoming a huge size.
  return t.Badge(s) + std::string(static_cast<std::size_t>(std::max(width - used, 0)), ' ');
}

void WriteFields(std::string& out, const Terminal& t, const std::vector<spec::Field>& fields) {
  int label_width = 0, value_width = 0, mark_width = 0;
  for (const spec::Field& f : fields) {
    label_width = std::max(label_width, WidthOf(Visible(f.Label)));
    value_width = std::max(value_width, std::min(WidthOf(Visible(f.Value)), kValueColumn));
    // Stays 0 unless some field has a status; then it is one mark plus one blank for the whole
    // block.
    if (!f.Status.Empty()) mark_width = t.MarkerWidth() + 1;
  }
  for (const spec::Field& f : fields) {
    std::string lead = "  " + FieldMark(t, f.Status, mark_width) + Pad(Visible(f.Label), label_width) + "  ";
    std::string value = Visible(f.Value);
    // Without a note nothing follows the value, so it is not padded.
    if (f.Note.empty()) {
      WriteTrimmed(out, lead + value);
      continue;
    }
    // A value wider than the column pushes this row's note further right.
    lead += Pad(value, value_width) + "  ";
    // The 6 is three pairs of blanks: the indent, the gap after the label and the gap after the
    // value.
    int width = label_width + mark_width + std::max(value_width, WidthOf(value)) + 6;
    WriteFlow(out, lead, width, width, Paragraph(f.Note));
  }
}

// Lines are cut before Visible runs, which would turn the line feeds into escapes. An empty body
// still writes one line, and a body ending in a line feed writes a last line with no text.
void WriteCode(std::string& out, std::string_view body) {
  for (;;) {
    std::size_t nl = body.find('\n');
    WriteTrimmed(out, "  " + Visible(body.substr(0, nl)));
    if (nl == std::string_view::npos) return;
    body.remove_prefix(nl + 1);
  }
}

void WriteBlock(std::string& out, const Terminal& t, const spec::Block& b) {
  // Written as formatted; an escape turns to upper case with the rest.
  out += "\n" + base::ToUpper(Visible(b.Title)) + "\n";
  if (b.Kind == spec::BlockKind::Code) {
    WriteCode(out, b.Body);
  } else if (b.Kind == spec::BlockKind::Fields) {
    WriteFields(out, t, b.Fields);
  } else {
    WriteFlow(out, "  ", 2, 2, Paragraph(b.Body));
  }
}

}  // namespace

base::Error Terminal::RenderTool(const Writer& writer, const ToolPage& page) const {
  std::string out = fmt::format("vantrel {}   tool {} - {}\n", Visible(page.Version), page.Tool.ID, page.Tool.Title);
  WriteTrimmed(out, "judged at " + UTCSeconds(page.EvaluatedAt));
  WriteToolNotes(out, page.Outcome.Notes);
  WriteChecks(out, *this, page.Outcome.Checks);
  for (const spec::Block& b : page.Outcome.View) WriteBlock(out, *this, b);
  out += "\nThis shows what the input carries. Read it before pasting it anywhere.\n";
  return writer(out);
}

spec::Outcome Shown(const spec::Outcome& outcome) {
  // Starting from a full copy keeps the members not rewritten below as they were and leaves the
  // argument alone.
  spec::Outcome shown = outcome;
  shown.Notes = VisibleAll(outcome.Notes);
  for (spec::Check& c : shown.Checks) {
    c.ID = Visible(c.ID);
    c.Summary = Visible(c.Summary);
  }
  for (spec::Block& b : shown.View) {
    b.Title = Visible(b.Title);
    b.Language = Visible(b.Language);
    b.Body = VisibleLines(b.Body);
    for (spec::Field& f : b.Fields) {
      f.Label = Visible(f.Label);
      f.Value = Visible(f.Value);
      f.Note = Visible(f.Note);
    }
  }
  return shown;
}

}  // namespace vantrel::adapter::render
