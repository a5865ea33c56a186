/*
 * Builds the findings section of the page by appending markup to one string that is handed from
 * writer to writer. WriteHtmlFindings gives each finding row to WriteArticle, which writes the
 * summary line, then a certificate chain if there is one, then the list that DetailItems collects
 * from the fix, authority, caveat and asked-name items. Report text goes through HtmlText once, at
 * the point where it joins the markup, so helpers take raw text and hand back finished markup.
 */
#include <fmt/format.h>

#include "internal/adapter/render/finding_text.hpp"
#include "internal/adapter/render/html.hpp"
#include "internal/adapter/render/html_parts.hpp"
#include "internal/adapter/render/report_text.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;

// Escapes both arguments itself, so callers pass raw text; an "&" escaped beforehand would reach
// the page as "&amp;amp;".
void WriteField(std::string& out, std::string_view label, std::string_view value) {
  out += fmt::format("<dt>{}</dt><dd><code>{}</code></dd>\n", HtmlText(label), HtmlText(value));
}

// WriteArticle calls this only for a list with at least one certificate. The order of the chain is
// kept, and the ordered list numbers it from 1.
void WriteChain(std::string& out, const std::vector<report::Certificate>& chain) {
  // One certificate is read at a glance; a longer chain starts folded.
  out += fmt::format("<details class=\"chain\"{}>\n", chain.size() == 1 ? " open" : "");
  out += fmt::format("<summary>certificate chain ({})</summary>\n<ol>\n", chain.size());
  for (const report::Certificate& c : chain) {
    out += fmt::format("<li>\n<p class=\"subject\">{}{}</p>\n<dl>\n", HtmlText(SubjectLine(c)), c.IsCA ? " (CA)" : "");
    // A certificate without names gets no "names" row rather than an empty one.
    std::string names = NamesLine(c);
    if (!names.empty()) WriteField(out, "names", names);
    WriteField(out, "issued by", c.Issuer);
    WriteField(out, "sha256", c.FingerprintSHA256);
    WriteField(out, "valid", UTCSeconds(c.NotBefore) + " to " + UTCSeconds(c.NotAfter));
    out += "</dl>\n</li>\n";
  }
  out += "</ol>\n</details>\n";
}

// The elevation item comes first, so the reader meets the need for rights before the command to
// copy.
void WriteFix(std::string& out, const report::Fix& fix) {
  if (fix.RequiresElevation) {
    out += fmt::format("<li class=\"elevation\">needs elevated rights: {}</li>\n", HtmlText(fix.Elevation));
  }
  out += fmt::format("<li>run:<pre class=\"cmd\">{}</pre></li>\n", HtmlText(fix.Command));
  // The dereference in the branch relies on this test: an absent list has to count as empty here.
  // The same pattern guards the other optional lists below.
  if (!Listed(fix.Placeholders).empty()) {
    out += fmt::format("<li>replace first: <code>{}</code></li>\n", HtmlText(Joined(*fix.Placeholders)));
  }
  if (!fix.Caveat.empty()) out += fmt::format("<li>note: {}</li>\n", HtmlText(fix.Caveat));
}

void WriteAuthority(std::string& out, const report::SigningAuthority& a) {
  out += fmt::format("<li>signed by: <code>{}</code></li>\n", HtmlText(a.Issuer));
  out += fmt::format("<li>evidence: leaf fingerprint <code>{}</code></li>\n", HtmlText(a.LeafFingerprint));
  out += fmt::format("<li>how widely this machine holds it: {}</li>\n", HtmlText(a.HeldBy.String()));
  if (!Listed(a.TrustingStores).empty()) {
    out += fmt::format("<li>held by: <code>{}</code></li>\n", HtmlText(Joined(*a.TrustingStores)));
  }
  if (!Listed(a.RefusingStores).empty()) {
    out += fmt::format("<li>not held by: <code>{}</code></li>\n", HtmlText(Joined(*a.RefusingStores)));
  }
  if (a.Inspection) {
    out += fmt::format("<li>inspection product: {}, named in the issuer's {}</li>\n", HtmlText(a.Inspection->Product),
                       HtmlText(a.Inspection->MatchedAttribute));
  }
  if (!a.Caveat.empty()) out += fmt::format("<li class=\"caveat\">note: {}</li>\n", HtmlText(a.Caveat));
}

// The inner list sits inside the outer item, which is closed only after it.
void WriteAsked(std::string& out, const std::vector<std::string>& asked) {
  out += fmt::format("<li>asked a resolver about {} name(s):\n<ul class=\"asked\">\n", asked.size());
  for (const std::string& name : asked) out += fmt::format("<li><code>{}</code></li>\n", HtmlText(name));
  out += "</ul>\n</li>\n";
}

// The fix, the signing authority, the caveats and the asked names; empty when
// the finding has none of them.
std::string DetailItems(const report::Finding& f) {
  std::string items;
  // A trust store may come without a fix, so both optionals are tested before the inner one is
  // dereferenced.
  if (f.TrustStore && f.TrustStore->Fix) WriteFix(items, *f.TrustStore->Fix);
  if (f.SigningAuthority) WriteAuthority(items, *f.SigningAuthority);
  for (const std::string& caveat : CaveatsOf(f)) items += fmt::format("<li class=\"caveat\">note: {}</li>\n", HtmlText(caveat));
  if (f.PACScript && !Listed(f.PACScript->Asked).empty()) WriteAsked(items, *f.PACScript->Asked);
  return items;
}

void WriteArticle(std::string& out, const report::Finding& f) {
  out += "<article class=\"finding\">\n<p class=\"summary\">" + HtmlText(f.Summary);
  std::string value = FindingValue(f);
  if (!value.empty()) out += fmt::format(" <code>{}</code>", HtmlText(value));
  out += fmt::format(" <span class=\"source\">{}</span></p>\n", HtmlText(f.Source.String()));
  if (f.TLSHandshake && !Listed(f.TLSHandshake->Chain).empty()) WriteChain(out, *f.TLSHandshake->Chain);
  // The items are collected before the list is opened, so a finding without details leaves no
  // empty ul behind.
  std::string items = DetailItems(f);
  // The items are finished markup; passing them through HtmlText here would show their tags as
  // text.
  if (!items.empty()) out += fmt::format("<ul class=\"detail\">\n{}</ul>\n", items);
  out += "</article>\n";
}

}  // namespace

void WriteHtmlFindings(std::string& out, const std::vector<report::Finding>& findings) {
  NotSetSplit split = SplitNotSet(findings);
  for (const report::Finding& f : split.rows) WriteArticle(out, f);
  // Variables that nothing set share one closing article after the rows, wherever they stood among
  // the findings.
  if (!split.not_set.empty()) {
    out += fmt::format(
        "<article class=\"finding\">\n<p class=\"summary\">not set <span class=\"source\">default</span>: {}</p>\n"
        "</article>\n",
        HtmlText(Joined(split.not_set)));
  }
}

}  // namespace vantrel::adapter::render
