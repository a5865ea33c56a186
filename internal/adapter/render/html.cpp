/*
 * Builds a report's whole HTML page in one string and passes it to the writer in a single call.
 * The Write helpers append in page order and each closes the elements it opens, apart from the
 * html and body elements, which stay open until the footer. Report text goes through HtmlText,
 * while marks, class names and anchors are inserted as they are. The layer table and the findings
 * sections are tied together by AnchorFor, and HasFindings decides for both.
 */
#include "internal/adapter/render/html.hpp"

#include <fmt/format.h>

#include "internal/adapter/render/appearance.hpp"
#include "internal/adapter/render/html_parts.hpp"
#include "internal/adapter/render/report_text.hpp"
#include "internal/adapter/render/visible.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;

void WriteHead(std::string& out, const report::Report& r) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += fmt::format("<title>{} {} - {}</title>\n", HtmlText(r.Tool.Name), HtmlText(r.Tool.Version),
                     HtmlText(r.Run.Target));
  // The style sheet is an argument, not part of the format string, so its braces are not read as
  // replacement fields. It is not escaped because a style element holds raw text, where character
  // references are not decoded.
  out += fmt::format("<style>\n{}</style>\n</head>\n<body>\n", kHtmlStyleSheet);
}

void WriteHeader(std::string& out, const report::Report& r) {
  out += fmt::format("<header>\n<h1>{} {}</h1>\n", HtmlText(r.Tool.Name), HtmlText(r.Tool.Version));
  out += fmt::format("<p class=\"target\">{}</p>\n", HtmlText(r.Run.Target));
  out += fmt::format("<p class=\"meta\">{} - {} - privilege: {} - took {}</p>\n", HtmlText(UTCSeconds(r.Run.StartedAt)),
                     HtmlText(r.Run.Platform.OS + "/" + r.Run.Platform.Arch), HtmlText(r.Run.PrivilegeLevel.String()),
                     HtmlText(TookText(r.Run.Duration)));
  out += "</header>\n";
}

void WriteVerdict(std::string& out, const report::Verdict& v) {
  out += fmt::format("<section class=\"verdict {}\">\n", StatusClass(v.Status));
  out += fmt::format("<p class=\"word\">{} {}</p>\n", MarkerOf(v.Status), HtmlText(v.Status.String()));
  out += fmt::format("<p class=\"sentence\">{}</p>\n", HtmlText(v.Sentence));
  out += fmt::format("<p class=\"exit\">exit {} {}</p>\n", v.ExitCode.Int(), HtmlText(v.ExitCode.Name()));
  out += "</section>\n";
}

// Guards both the link in the layer row and the section it points to; using different tests for
// the two could leave a link without a target.
bool HasFindings(const report::LayerResult& l) { return !Listed(l.Findings).empty(); }

void WriteLayerRow(std::string& out, const report::LayerResult& l) {
  // Validation admits only the registered identifiers, so the anchor needs
  // no escaping.
  std::string id = HtmlText(l.ID.String());
  // The identifier is already escaped when it is wrapped in the link. Escaping afterwards would
  // turn the link itself into visible text.
  if (HasFindings(l)) id = fmt::format("<a href=\"#{}\">{}</a>", AnchorFor(l.ID), id);
  out += fmt::format(
      "<tr class=\"{}\"><td class=\"lid\">{}</td><td>{}</td><td class=\"status\">{} {}</td><td>{}</td><td>{}</td></tr>\n",
      StatusClass(l.Status), id, HtmlText(l.ID.Name()), MarkerOf(l.Status), HtmlText(l.Status.String()),
      HtmlText(l.Reason.String()), HtmlText(l.Detail));
}

void WriteLayerTable(std::string& out, const std::vector<report::LayerResult>& layers) {
  out += "<section class=\"layers\">\n<h2>Layers</h2>\n<table>\n";
  out += "<thead><tr><th>Layer</th><th></th><th>Status</th><th>Reason</th><th>Detail</th></tr></thead>\n<tbody>\n";
  for (const report::LayerResult& l : layers) WriteLayerRow(out, l);
  out += "</tbody>\n</table>\n</section>\n";
}

void WriteFindingsSection(std::string& out, const report::LayerResult& l) {
  out += fmt::format("<section class=\"findings\" id=\"{}\">\n", AnchorFor(l.ID));
  out += fmt::format("<h2>{} - {}</h2>\n", HtmlText(l.ID.String()), HtmlText(l.ID.Name()));
  // Dereferences the findings directly, so callers must have checked HasFindings first, as Render
  // does.
  WriteHtmlFindings(out, *l.Findings);
  out += "</section>\n";
}

void WriteNotes(std::string& out, const std::vector<report::Note>& notes) {
  out += "<section class=\"notes\">\n<h2>Notes</h2>\n";
  // An empty list still gets its section, with a fixed sentence in place of the list. This branch
  // closes the section itself before returning.
  if (notes.empty()) {
    out += fmt::format("<p>{}</p>\n</section>\n", kNothingSkipped);
    return;
  }
  out += "<ul>\n";
  for (const report::Note& n : notes) {
    out += "<li>";
    // Layer and field are optional prefixes, each bringing its own trailing blank, so a note with
    // neither starts directly at the bracketed kind.
    if (!n.Layer.Empty()) out += fmt::format("{} ", HtmlText(n.Layer.String()));
    if (!n.Field.empty()) out += fmt::format("{} ", HtmlText(n.Field));
    out += fmt::format("[{}] {}</li>\n", HtmlText(n.Kind.String()), HtmlText(n.Detail));
  }
  out += "</ul>\n</section>\n";
}

}  // namespace

std::string HtmlText(std::string_view text) {
  // Visible works on the raw text and escaping comes last, so whatever Visible puts in is escaped
  // too.
  std::string shown = Visible(text);
  std::string out;
  out.reserve(shown.size());
  // A single pass over the input never looks at its own output, so the ampersand of a reference
  // just written is not escaped again. Both quote characters are replaced as well, which lets the
  // result stand inside a quoted attribute.
  for (char c : shown) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '\'': out += "&#39;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&#34;"; break;
      default: out += c;
    }
  }
  return out;
}

// The class follows the colour, not the status word: "WARN" gives "st-yellow", and a word outside
// the table gives just "st-".
std::string StatusClass(const core::status::Status& s) { return "st-" + Of(s).color; }

std::string AnchorFor(const core::layer::ID& id) { return "layer-" + id.String(); }

base::Error HTML::Render(const Writer& writer, const report::Report& report) const {
  std::string page;
  WriteHead(page, report);
  WriteHeader(page, report);
  WriteVerdict(page, report.Verdict);
  const std::vector<report::LayerResult>& layers = Listed(report.Layers);
  WriteLayerTable(page, layers);
  // A second pass over the same list keeps the sections in the order of the table rows.
  for (const report::LayerResult& l : layers) {
    if (HasFindings(l)) WriteFindingsSection(page, l);
  }
  WriteNotes(page, Listed(report.Notes));
  page += fmt::format("<footer><p>{}</p></footer>\n</body>\n</html>\n", HtmlText(kClosingWarning));
  // The writer runs only once the page is complete, and its error is returned as the result of the
  // rendering.
  return writer(page);
}

}  // namespace vantrel::adapter::render
