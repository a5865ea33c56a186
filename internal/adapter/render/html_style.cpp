#include "internal/adapter/render/html_parts.hpp"

namespace vantrel::adapter::render {

// Light by default, dark when the reader prefers it. Fonts are the system's
// own and nothing is loaded from anywhere, so the page looks the same
// attached to a ticket as on the machine that wrote it. --st is the colour of
// the status an element is marked with; without a colour word it is the text
// colour.
const std::string_view kHtmlStyleSheet = R"css(:root {
  color-scheme: light dark;
  --fg: #1f2328;
  --bg: #ffffff;
  --muted: #656d76;
  --rule: #d0d7de;
  --tint: #f6f8fa;
  --link: #0969da;
  --red: #a4001a;
  --yellow: #7a5500;
  --blue: #0b5cad;
  --green: #08602d;
}
@media (prefers-color-scheme: dark) {
  :root {
    --fg: #d1d7e0;
    --bg: #0d1117;
    --muted: #9198a1;
    --rule: #3d444d;
    --tint: #161b22;
    --link: #58a6ff;
    --red: #ff8d8d;
    --yellow: #e3b341;
    --blue: #7cb7ff;
    --green: #56d364;
  }
}
* { box-sizing: border-box; }
body {
  --st: var(--fg);
  margin: 0 auto;
  max-width: 64rem;
  padding: 1.5rem 1.25rem 2rem;
  color: var(--fg);
  background: var(--bg);
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "Liberation Sans", sans-serif;
  line-height: 1.5;
}
h1 { font-size: 1.5rem; margin: 0 0 .25rem; }
h2 { font-size: 1.2rem; margin: 2rem 0 .75rem; }
a { color: var(--link); }
code, pre {
  font-family: ui-monospace, "SFMono-Regular", "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace;
  font-size: .875em;
  overflow-wrap: anywhere;
}
.target { font-size: 1.125rem; margin: 0; overflow-wrap: anywhere; }
.meta { color: var(--muted); font-size: .875rem; margin: .25rem 0 0; }
.st-red { --st: var(--red); }
.st-yellow { --st: var(--yellow); }
.st-blue { --st: var(--blue); }
.st-green { --st: var(--green); }
.verdict {
  margin: 1.5rem 0;
  padding: .75rem 1rem;
  border: 1px solid var(--rule);
  border-left: .375rem solid var(--st);
  border-radius: .375rem;
  background: var(--tint);
}
.verdict p { margin: .25rem 0; }
.verdict .word, .verdict .sentence { color: var(--st); }
.word { font-weight: 700; letter-spacing: .06em; }
.sentence { font-size: 1.125rem; }
.exit { color: var(--muted); font-size: .875rem; }
table { width: 100%; border-collapse: collapse; }
th, td { text-align: left; vertical-align: top; padding: .375rem .5rem; border-bottom: 1px solid var(--rule); }
th { color: var(--muted); font-weight: 600; }
tr[class^="st-"] td { color: var(--st); }
tr[class^="st-"] td a { color: var(--link); }
.lid { font-variant-numeric: tabular-nums; white-space: nowrap; }
/* A reason is one long word and a detail may hold a URL: both break anywhere,
   and the layer's name may wrap, so the table fits a 500 px window. */
.layers td:nth-child(4), .layers td:nth-child(5) { overflow-wrap: anywhere; }
.status { font-weight: 600; white-space: nowrap; }
.finding { border-top: 1px solid var(--rule); padding: .625rem 0; }
.finding:first-of-type { border-top: none; }
.summary { margin: 0 0 .25rem; }
.source { color: var(--muted); font-size: .875rem; }
.detail { margin: .25rem 0 0; padding-left: 1.5rem; }
.detail li { margin: .125rem 0; }
.caveat { color: var(--muted); }
.elevation { font-weight: 600; }
.cmd {
  margin: .25rem 0;
  padding: .5rem .75rem;
  border: 1px solid var(--rule);
  border-radius: .375rem;
  background: var(--tint);
  white-space: pre-wrap;
  -webkit-user-select: all;
  user-select: all;
}
.chain { margin: .25rem 0 0; }
.chain summary { color: var(--muted); cursor: pointer; }
.chain ol { padding-left: 1.5rem; }
.subject { font-weight: 600; margin: .5rem 0 .125rem; overflow-wrap: anywhere; }
.chain dl { display: grid; grid-template-columns: max-content 1fr; gap: .125rem .75rem; margin: 0; }
.chain dt { color: var(--muted); font-size: .875rem; }
.chain dd { margin: 0; min-width: 0; }
footer { margin-top: 2.5rem; padding-top: .75rem; border-top: 1px solid var(--rule); color: var(--muted); font-size: .875rem; }
)css";

}  // namespace vantrel::adapter::render
