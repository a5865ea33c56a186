/*
 * Writes a report as one Markdown document in a fixed order: heading, verdict, layer table, a
 * subsection for each layer with findings, notes and a closing warning. The helpers append to one
 * string, which goes to the writer in a single call once it is complete. Free text from the report
 * passes through MdText or MdCode, and a fix's command through FencedBlock. The blank lines belong
 * to the form: a section starts with the line feed that separates it from the one before.
 */
#include "internal/adapter/render/markdown.hpp"

#include <fmt/format.h>

#include "internal/adapter/render/finding_text.hpp"
#include "internal/adapter/render/report_text.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;

void WriteMarkdownHeading(std::string& out, const report::Report& r) {
  out += fmt::format("# {} {} - {}\n\n", MdText(r.Tool.Name), MdText(r.Tool.Version), MdText(r.Run.Target));
  out += fmt::format("{} - {} - privilege: {} - took {}\n", MdText(UTCSeconds(r.Run.StartedAt)),
                     MdText(r.Run.Platform.OS + "/" + r.Run.Platform.Arch), MdText(r.Run.PrivilegeLevel.String()),
                     MdText(TookText(r.Run.Duration)));
}

void WriteMarkdownVerdict(std::string& out, const report::Verdict& v) {
  // The heading's last line closes with a single line feed, so the one in front here makes the
  // blank line.
  out += fmt::format("\n## Verdict\n\n**{}** - {}\n\n", MdText(v.Status.String()), MdText(v.Sentence));
  // A code without a name leaves the line ending in a space, as in "exit 42 ".
  out += fmt::format("exit {} {}\n", v.ExitCode.Int(), MdText(v.ExitCode.Name()));
}

void WriteMarkdownLayerTable(std::string& out, const std::vector<report::LayerResult>& layers) {
  // The second column has no title and holds the layer's name. The row of dashes needs as many
  // cells as the header, or viewers do not read a table.
  out += "\n## Layers\n\n| Layer | | Status | Reason | Detail |\n|---|---|---|---|---|\n";
  for (const report::LayerResult& l : layers) {
    // One line for each layer: MdText escapes bars and shows line feeds as escapes, so a detail
    // cannot split its row. An empty text leaves an empty cell.
    out += fmt::format("| {} | {} | {} | {} | {} |\n", MdText(l.ID.String()), MdText(l.ID.Name()),
                       MdText(l.Status.String()), MdText(l.Reason.String()), MdText(l.Detail));
  }
}

void WriteMarkdownChain(std::string& out, const std::vector<report::Certificate>& chain) {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const report::Certificate& c = chain[i];
    // Counted from 1, so chain[0] is shown as 1. The indent of two places the certificate under
    // its finding, and four places its facts under the certificate.
    out += fmt::format("  - {}. {}\n", i + 1, MdText(SubjectLine(c) + (c.IsCA ? " (CA)" : "")));
    std::string names = NamesLine(c);
    // NamesLine decides whether the item exists: a leaf without names still gets "none presented",
    // a CA without names gets no item.
    if (!names.empty()) out += fmt::format("    - names: {}\n", MdCode(names));
    out += fmt::format("    - issued by: {}\n", MdCode(c.Issuer));
    out += fmt::format("    - sha256: {}\n", MdCode(c.FingerprintSHA256));
    out += fmt::format("    - valid: {} to {}\n", MdCode(UTCSeconds(c.NotBefore)), MdCode(UTCSeconds(c.NotAfter)));
  }
}

void WriteMarkdownFix(std::string& out, const report::Fix& fix) {
  if (fix.RequiresElevation) out += fmt::format("  - needs elevated rights: {}\n", MdText(fix.Elevation));
  // The fences stand at the start of their lines, so every viewer sees a
  // block that copies whole.
  out += fmt::format("  - run:\n\n{}\n", FencedBlock(fix.Command));
  // FencedBlock ends in a line feed and the format above adds another, so what follows the block
  // starts after a blank line. Listed treats an absent list as empty, so the dereference is
  // reached only when the list is there.
  if (!Listed(fix.Placeholders).empty()) {
    out += fmt::format("  - replace first: {}\n", MdCode(Joined(*fix.Placeholders)));
  }
  if (!fix.Caveat.empty()) out += fmt::format("  - note: {}\n", MdText(fix.Caveat));
}

void WriteMarkdownAuthority(std::string& out, const report::SigningAuthority& a) {
  out += fmt::format("  - signed by: {}\n", MdCode(a.Issuer));
  out += fmt::format("  - evidence: leaf fingerprint {}\n", MdCode(a.LeafFingerprint));
  out += fmt::format("  - how widely this machine holds it: {}\n", MdText(a.HeldBy.String()));
  if (!Listed(a.TrustingStores).empty()) out += fmt::format("  - held by: {}\n", MdCode(Joined(*a.TrustingStores)));
  if (!Listed(a.RefusingStores).empty()) {
    out += fmt::format("  - not held by: {}\n", MdCode(Joined(*a.RefusingStores)));
  }
  if (a.Inspection) {
    out += fmt::format("  - inspection product: {}, named in the issuer's {}\n", MdText(a.Inspection->Product),
                       MdText(a.Inspection->MatchedAttribute));
  }
  if (!a.Caveat.empty()) out += fmt::format("  - note: {}\n", MdText(a.Caveat));
}

void WriteMarkdownAsked(std::string& out, const std::vector<std::string>& asked) {
  out += fmt::format("  - asked a resolver about {} name(s):\n", asked.size());
  for (const std::string& name : asked) out += fmt::format("    - {}\n", MdCode(name));
}

// One item for the finding, then its details as nested items: chain, fix, authority, caveats,
// asked names. A body the finding lacks adds nothing.
void WriteMarkdownFinding(std::string& out, const report::Finding& f) {
  std::string line = "- " + MdText(f.Summary);
  std::string value = FindingValue(f);
  // Left out when empty, since MdCode would give two bare backticks for it.
  if (!value.empty()) line += "  " + MdCode(value);
  out += fmt::format("{}  *({})*\n", line, MdText(f.Source.String()));
  if (f.TLSHandshake) WriteMarkdownChain(out, Listed(f.TLSHandshake->Chain));
  if (f.TrustStore && f.TrustStore->Fix) WriteMarkdownFix(out, *f.TrustStore->Fix);
  if (f.SigningAuthority) WriteMarkdownAuthority(out, *f.SigningAuthority);
  for (const std::string& caveat : CaveatsOf(f)) out += fmt::format("  - note: {}\n", MdText(caveat));
  if (f.PACScript && !Listed(f.PACScript->Asked).empty()) WriteMarkdownAsked(out, *f.PACScript->Asked);
}

void WriteMarkdownFindings(std::string& out, const report::LayerResult& l) {
  out += fmt::format("\n### {} {}\n\n", MdText(l.ID.String()), MdText(l.ID.Name()));
  // The caller has checked that the findings are present and not empty; the dereference relies on
  // that.
  NotSetSplit split = SplitNotSet(*l.Findings);
  for (const report::Finding& f : split.rows) WriteMarkdownFinding(out, f);
  // Variables that are not set share one item after the others, their names joined by commas.
  if (!split.not_set.empty()) out += fmt::format("- not set *(default)*: {}\n", MdText(Joined(split.not_set)));
}

void WriteMarkdownNotes(std::string& out, const std::vector<report::Note>& notes) {
  out += "\n## Notes\n\n";
  // An empty list still gets a sentence, so the heading never stands over nothing.
  if (notes.empty()) {
    out += fmt::format("{}\n", kNothingSkipped);
    return;
  }
  for (const report::Note& n : notes) {
    out += "- ";
    // Layer and field each bring their own space behind them, so a note lacking one shows no gap.
    if (!n.Layer.Empty()) out += fmt::format("{} ", MdText(n.Layer.String()));
    if (!n.Field.empty()) out += fmt::format("{} ", MdText(n.Field));
    out += fmt::format("[{}] {}\n", MdText(n.Kind.String()), MdText(n.Detail));
  }
}

}  // namespace

base::Error Markdown::Render(const Writer& writer, const report::Report& report) const {
  std::string doc;
  WriteMarkdownHeading(doc, report);
  WriteMarkdownVerdict(doc, report.Verdict);
  // An absent list of layers gives a table with its header and no rows.
  const std::vector<report::LayerResult>& layers = Listed(report.Layers);
  WriteMarkdownLayerTable(doc, layers);
  for (const report::LayerResult& l : layers) {
    if (!Listed(l.Findings).empty()) WriteMarkdownFindings(doc, l);
  }
  WriteMarkdownNotes(doc, Listed(report.Notes));
  // The blank line before the dashes matters: directly under a line of text they would turn that
  // text into a heading.
  doc += fmt::format("\n---\n\n{}\n", kClosingWarning);
  return writer(doc);
}

}  // namespace vantrel::adapter::render
