/*
 * Prints the findings of one layer beneath its row. Findings that SplitNotSet sets apart are
 * gathered into one closing line; the rest become rows whose texts are made visible once, then
 * measured together to choose between an aligned table and flowing text. Each row is followed at
 * once by the details of its finding, chosen by which records are present. Rows and findings are
 * matched by index, so the two lists must keep the same order.
 */
#include "internal/adapter/render/terminal_findings.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "internal/adapter/render/finding_text.hpp"
#include "internal/adapter/render/flow.hpp"
#include "internal/adapter/render/report_text.hpp"
#include "internal/adapter/render/visible.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;

// The width of this lead is repeated as the number 6 where rows are measured and flowed, so they
// have to change together.
constexpr std::string_view kRowLead = "      ";  // six blanks
constexpr std::string_view kDetailLead = "        ";  // eight blanks

struct Row {
  std::string summary, source, value;  // each made visible
};

struct FindingColumns {
  bool table = false;
  int summary = 0;
  int source = 0;
};

FindingColumns MeasureFindings(const std::vector<Row>& rows) {
  FindingColumns c;
  for (const Row& r : rows) {
    c.summary = std::max(c.summary, WidthOf(r.summary));
    c.source = std::max(c.source, WidthOf(r.source));
  }
  // The second pass needs the final column widths, so it cannot be merged into the loop above. A
  // summary column of 40, a source column of 20 and a value of 30 need 6 + 40 + 2 + 20 + 2 + 30 =
  // 100. One row that does not fit turns the table off for the whole layer, so the rows never mix
  // both forms.
  c.table = std::all_of(rows.begin(), rows.end(), [&](const Row& r) {
    int width = 6 + c.summary + 2 + c.source;
    if (!r.value.empty()) width += 2 + WidthOf(r.value);
    return width <= kPageWidth;
  });
  return c;
}

void WriteFindingRow(std::string& out, const FindingColumns& c, const Row& r) {
  if (c.table) {
    std::string line = fmt::format("{}{}  {}", kRowLead, Pad(r.summary, c.summary), Pad(r.source, c.source));
    if (!r.value.empty()) line += "  " + r.value;
    // A row without a value ends in the padding of its source, which trimming removes.
    WriteTrimmed(out, line);
    return;
  }
  // The source stays glued to the summary's last word; the value is never broken.
  std::vector<Piece> pieces = Prose(r.summary);
  // With no summary there is no last word to attach the source to, so it opens the line itself.
  if (pieces.empty()) {
    pieces.push_back(Piece{r.source, 0});
  } else {
    pieces.back().text += "  " + r.source;
  }
  if (!r.value.empty()) pieces.push_back(Piece{r.value, 2});
  WriteFlow(out, kRowLead, 6, 8, pieces);
}

void WriteTerminalChain(std::string& out, const std::vector<report::Certificate>& chain) {
  // The number of digits in the chain's length: 1 for up to nine certificates, 2 from ten on. It
  // keeps the subjects aligned.
  const int w = static_cast<int>(std::to_string(chain.size()).size());
  const std::string blank(static_cast<std::size_t>(w), ' ');
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const report::Certificate& c = chain[i];
    WriteTrimmed(out, fmt::format("{}{}  {}{}", kDetailLead, Pad(std::to_string(i + 1), w), SubjectLine(c),
                                  c.IsCA ? "  (CA)" : ""));
    std::string names = NamesLine(c);
    if (!names.empty()) {
      std::string lead = fmt::format("{}{}  names      ", kDetailLead, blank);
      const std::vector<std::string>& dns = Listed(c.DNSNames);
      // When no DNS names are listed but NamesLine still has something to say, its text goes in as
      // one unbroken piece. Otherwise the names are separate items, so a long list can wrap
      // between them.
      std::vector<Piece> pieces = dns.empty() ? std::vector<Piece>{Piece{names, 0}} : Items(VisibleAll(dns));
      // The lead is 8 blanks, w for the number and 13 for the label with its spacing, so w + 21 in
      // all. The labels of the lines below are padded to the same 13, which lines up their values.
      WriteFlow(out, lead, w + 21, w + 21, pieces);
    }
    WriteTrimmed(out, fmt::format("{}{}  issued by  {}", kDetailLead, blank, Visible(c.Issuer)));
    WriteTrimmed(out, fmt::format("{}{}  sha256     {}", kDetailLead, blank, Visible(c.FingerprintSHA256)));
    WriteTrimmed(out, fmt::format("{}{}  valid      {} to {}", kDetailLead, blank, UTCSeconds(c.NotBefore),
                                  UTCSeconds(c.NotAfter)));
  }
}

void WriteTerminalFix(std::string& out, const report::Fix& fix) {
  // Comes before the command, so the reader learns of the needed rights before copying it.
  if (fix.RequiresElevation) WriteLabelled(out, "needs elevated rights:", Prose(Visible(fix.Elevation)));
  // A command is pasted whole, so it is never broken, however long.
  WriteLabelled(out, "run:", {Piece{Visible(fix.Command), 0}});
  // Listed lets an absent list be tested like an empty one, so the dereference is reached only
  // when a list is there.
  if (!Listed(fix.Placeholders).empty()) WriteLabelled(out, "replace first:", Items(VisibleAll(*fix.Placeholders)));
  if (!fix.Caveat.empty()) WriteLabelled(out, "note:", Prose(Visible(fix.Caveat)));
}

void WriteTerminalAuthority(std::string& out, const report::SigningAuthority& a) {
  std::vector<Piece> evidence = Prose("leaf fingerprint");
  // The fingerprint is a single piece, so it can move to a new line whole but is not split.
  evidence.push_back(Piece{Visible(a.LeafFingerprint), 1});
  WriteLabelled(out, "evidence:", evidence);
  if (!Listed(a.TrustingStores).empty()) WriteLabelled(out, "held by:", Items(VisibleAll(*a.TrustingStores)));
  if (!Listed(a.RefusingStores).empty()) WriteLabelled(out, "not held by:", Items(VisibleAll(*a.RefusingStores)));
  if (a.Inspection) {
    WriteLabelled(out, "inspection product:",
                  Prose(fmt::format("{}, named in the issuer's {}", Visible(a.Inspection->Product),
                                    Visible(a.Inspection->MatchedAttribute))));
  }
  WriteLabelled(out, "note:", Prose(Visible(a.Caveat)));
}

void WriteTerminalAsked(std::string& out, const std::vector<std::string>& asked) {
  WriteTrimmed(out, fmt::format("{}asked a resolver about {} name(s):", kDetailLead, asked.size()));
  // One name per line, indented two more than the heading above, and not wrapped.
  for (const std::string& name : asked) WriteTrimmed(out, "          " + Visible(name));
}

// The details follow in a fixed order: chain, fix, authority, caveats, then the names asked about.
// The tests do not exclude each other, so a finding with several records prints the details of
// each.
void WriteTerminalFinding(std::string& out, const FindingColumns& c, const Row& row, const report::Finding& f) {
  WriteFindingRow(out, c, row);
  if (f.TLSHandshake && !Listed(f.TLSHandshake->Chain).empty()) WriteTerminalChain(out, *f.TLSHandshake->Chain);
  if (f.TrustStore && f.TrustStore->Fix) WriteTerminalFix(out, *f.TrustStore->Fix);
  if (f.SigningAuthority) WriteTerminalAuthority(out, *f.SigningAuthority);
  for (const std::string& caveat : CaveatsOf(f)) WriteLabelled(out, "note:", Prose(Visible(caveat)));
  if (f.PACScript && !Listed(f.PACScript->Asked).empty()) WriteTerminalAsked(out, *f.PACScript->Asked);
}

}  // namespace

void WriteLayerFindings(std::string& out, const report::OptionalList<report::Finding>& findings) {
  // No list prints nothing at all, while an empty list gets a line of its own, so the reader can
  // tell the two cases apart.
  if (!findings) return;
  if (findings->empty()) {
    out += "      nothing was found\n";
    return;
  }
  NotSetSplit split = SplitNotSet(*findings);
  std::vector<Row> rows;
  rows.reserve(split.rows.size());
  for (const report::Finding& f : split.rows) {
    // Made visible before measuring, because that step can change a text's length and the columns
    // must fit what is printed.
    rows.push_back(Row{Visible(f.Summary), Visible(f.Source.String()), Visible(FindingValue(f))});
  }
  FindingColumns c = MeasureFindings(rows);
  for (std::size_t i = 0; i < rows.size(); ++i) WriteTerminalFinding(out, c, rows[i], split.rows[i]);
  if (!split.not_set.empty()) {
    // The 25 is the length of the lead, so wrapped names line up under the first one. If all
    // findings were set apart, this is the only line the layer gets.
    WriteFlow(out, "      not set (default): ", 25, 25, Items(VisibleAll(split.not_set)));
  }
}

}  // namespace vantrel::adapter::render
