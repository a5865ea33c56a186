/*
 * Builds the console page as one string, section by section, and passes it to the writer in a
 * single call at the end. Texts that come from the report go through Visible before they are
 * wrapped, so that wrapping sees what will be printed. Colour escapes take no room on screen, so
 * widths are taken from unpainted text and padding is added before painting. The layer table is
 * measured over all layers before its first row is written.
 */
#include "internal/adapter/render/terminal.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "internal/adapter/render/flow.hpp"
#include "internal/adapter/render/report_text.hpp"
#include "internal/adapter/render/terminal_findings.hpp"
#include "internal/adapter/render/visible.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;
using core::status::Status;

// Trailing blanks on a colour escape would survive trimming; an empty text
// needs no colour anyway.
std::string PaintText(const Status& s, ColorMode mode, const std::string& text) {
  return text.empty() ? text : Paint(s, mode, text);
}

void WriteTerminalHeading(std::string& out, const report::Report& r) {
  // Written as formatted, not trimmed.
  out += fmt::format("{} {}   {}\n", Visible(r.Tool.Name), Visible(r.Tool.Version), Visible(r.Run.Target));
  out += fmt::format("{}   {}   privilege: {}   took {}\n", UTCSeconds(r.Run.StartedAt),
                     Visible(r.Run.Platform.OS + "/" + r.Run.Platform.Arch), Visible(r.Run.PrivilegeLevel.String()),
                     TookText(r.Run.Duration));
}

void WriteTerminalVerdict(std::string& out, const Terminal& t, const report::Verdict& v) {
  out += '\n';
  int m = t.MarkerWidth(v.Status);
  // The badge takes m columns and one blank follows it, so the text gets what is left of 100. With
  // a mark 4 wide that is 95 columns after a lead of 5.
  std::vector<std::string> lines = Lines(Prose(Visible(v.Sentence)), 99 - m, 99 - m);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Later lines start with m + 1 blanks, which puts them under the first word of the sentence.
    std::string lead = i == 0 ? t.Badge(v.Status) + " " : std::string(static_cast<std::size_t>(m + 1), ' ');
    // Each line is painted by itself, so no colour runs across a line break or into the indent.
    WriteTrimmed(out, lead + PaintText(v.Status, t.color, lines[i]));
  }
  out += fmt::format("exit {} {}\n", v.ExitCode.Int(), v.ExitCode.Name());
}

struct LayerColumns {
  int status = 0, id = 0, name = 0;
};

// The columns fit the widest entry of all layers, so this must see the whole list before any row
// is written.
LayerColumns MeasureLayers(const std::vector<report::LayerResult>& layers) {
  LayerColumns c;
  for (const report::LayerResult& l : layers) {
    c.status = std::max(c.status, WidthOf(l.Status.String()));
    c.id = std::max(c.id, WidthOf(l.ID.String()));
    c.name = std::max(c.name, WidthOf(l.ID.Name()));
  }
  return c;
}

void WriteLayer(std::string& out, const Terminal& t, const LayerColumns& c, const report::LayerResult& l) {
  std::string lead = fmt::format("  {} {}  {}  {}", t.Badge(l.Status), t.PaddedStatus(l.Status, c.status),
                                 Pad(l.ID.String(), c.id), Pad(l.ID.Name(), c.name));
  std::vector<Piece> pieces;
  // The gap of 2 separates the reason from the padded name column. A layer without a reason leaves
  // this piece out, and its detail then starts in the same place.
  if (!l.Reason.Empty()) pieces.push_back(Piece{Visible(l.Reason.String()), 2});
  std::vector<Piece> detail = Prose(Visible(l.Detail));
  if (!detail.empty()) detail.front().gap += 2;
  pieces.insert(pieces.end(), detail.begin(), detail.end());
  // Counted from the parts because lead contains colour escapes. The 7 is the fixed blanks in the
  // format: 2 + 1 + 2 + 2. With a mark of 4 and columns of 12, 2 and 20 the lead is 45 wide, and
  // continuation lines start at 47.
  int lead_width = 7 + t.MarkerWidth(l.Status) + c.status + c.id + c.name;
  WriteFlow(out, lead, lead_width, lead_width + 2, pieces);
  WriteLayerFindings(out, l.Findings);
}

void WriteLayers(std::string& out, const Terminal& t, const report::OptionalList<report::LayerResult>& layers) {
  out += "\nLAYERS\n";
  // The heading is written even when there is no list to follow it.
  if (!layers) return;
  LayerColumns c = MeasureLayers(*layers);
  for (const report::LayerResult& l : *layers) WriteLayer(out, t, c, l);
}

void WriteNote(std::string& out, const report::Note& n) {
  std::vector<Piece> pieces;
  // The first piece gets no gap because the lead "  - " already ends in a blank. Layer and field
  // are both optional, so which piece is first is known only here.
  auto add = [&](std::string text) { pieces.push_back(Piece{std::move(text), pieces.empty() ? 0 : 1}); };
  if (!n.Layer.Empty()) add(Visible(n.Layer.String()));
  if (!n.Field.empty()) add(Visible(n.Field));
  add("[" + Visible(n.Kind.String()) + "]");
  std::vector<Piece> detail = Prose(Visible(n.Detail));
  if (!detail.empty()) detail.front().gap += 1;
  pieces.insert(pieces.end(), detail.begin(), detail.end());
  WriteFlow(out, "  - ", 4, 4, pieces);
}

void WriteTerminalNotes(std::string& out, const report::OptionalList<report::Note>& notes) {
  out += "\nNOTES\n";
  // An absent list and an empty one read the same here, unlike a layer's findings.
  if (!notes || notes->empty()) {
    out += fmt::format("  {}\n", kNothingSkipped);
    return;
  }
  for (const report::Note& n : *notes) WriteNote(out, n);
}

}  // namespace

std::string Terminal::Badge(const Status& s) const { return Paint(s, color, Marker(Of(s), glyph)); }

// Measured without paint, since the escapes would count as characters.
int Terminal::MarkerWidth(const Status& s) const { return WidthOf(Marker(Of(s), glyph)); }

int Terminal::MarkerWidth() const {
  int widest = 0;
  for (const Status& s : core::status::All()) widest = std::max(widest, MarkerWidth(s));
  return widest;
}

std::string Terminal::PaddedStatus(const Status& s, int width) const {
  // Padding has to come first: a painted text would be measured with its escapes and end up too
  // short on screen.
  return Paint(s, color, Pad(s.String(), width));
}

base::Error Terminal::Render(const Writer& writer, const report::Report& report) const {
  std::string page;
  WriteTerminalHeading(page, report);
  WriteTerminalVerdict(page, *this, report.Verdict);
  WriteLayers(page, *this, report.Layers);
  WriteTerminalNotes(page, report.Notes);
  page += fmt::format("\n{}\n", kClosingWarning);
  // The writer's error is the result of the whole call; nothing is handed over before the page is
  // complete.
  return writer(page);
}

}  // namespace vantrel::adapter::render
