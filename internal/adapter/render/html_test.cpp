/*
 * Tests the HTML renderer by rendering small fixture reports and looking for exact pieces of the
 * page, so a change to tags, spacing or line feeds must be made here too. The helpers search the
 * page and check that it refers to nothing outside itself. The tests share no state and each
 * builds its own report; the last one compares a full report with a stored page.
 */
#include "internal/adapter/render/html.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

#include <gtest/gtest.h>

#include "internal/adapter/render/golden_test_support.hpp"
#include "internal/adapter/render/report_fixture_test_support.hpp"

namespace vantrel::adapter::render {
namespace {

namespace report = core::report;
using testing::ExpectWritersErrorComesBack;
using testing::Finding;
using testing::FindingKind;
using testing::FullReport;
using testing::ID;
using testing::MinimalReport;
using testing::Rendered;
using testing::Status;

// An exact search that minds case, so a caller that wants to catch "<SCRIPT" as well lowers the
// page first.
bool Has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, and bytes of UTF-8 text are negative
  // where char is signed, hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Nothing on the page may reach outside it: no script, no source, no style
// import or url(), and links only to the page's own layer sections.
void ExpectSelfContained(const std::string& page) {
  // The whole page is lowered once. That is why the link pattern below expects "#layer-l0"
  // although the page writes "#layer-L0".
  const std::string lower = Lower(page);
  // The search sees text as well as tags: a report whose own text contains "src=" fails here even
  // when it is escaped. HostileTextStaysText has such text and looks for the tags itself.
  for (const char* banned : {"<script", "src=", "url(", "@import", "<link", "<img", "<iframe", "<object"}) {
    EXPECT_FALSE(Has(lower, banned)) << banned;
  }
  const std::regex href(R"(href\s*=\s*"([^"]*)\")");
  std::size_t hrefs = 0;
  for (auto it = std::sregex_iterator(lower.begin(), lower.end(), href); it != std::sregex_iterator(); ++it) {
    ++hrefs;
    // regex_match needs the whole value to fit: "#layer-l3" passes, while "#layer-l6",
    // "#layer-l3x" and any web address fail.
    EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex("#layer-l[0-5]"))) << (*it)[0];
  }
  // Every href is one of those quoted anchors.
  std::size_t mentions = 0;
  // Counts the bare word too. An href with single quotes or none is missed by the pattern but
  // counted here, so the two totals differ and the check fails.
  for (std::size_t at = lower.find("href"); at != std::string::npos; at = lower.find("href", at + 1)) ++mentions;
  EXPECT_EQ(hrefs, mentions);
}

TEST(HtmlText, EscapesTheFiveCharacters) {
  // The ampersand that starts an entity is not escaped again: "<" gives "&lt;" and not "&amp;lt;".
  EXPECT_EQ(HtmlText("<a href=\"x\">Tom & Jerry's</a>"),
            "&lt;a href=&#34;x&#34;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
  EXPECT_EQ(HtmlText("caf\xc3\xa9 \xe2\x80\xae \x1b[2J \xff"), "caf\xc3\xa9 \\u202e \\u001b[2J \\xff");
}

TEST(StatusClass, ColourWordOrNothing) {
  EXPECT_EQ(StatusClass(Status::Fail), "st-red");
  EXPECT_EQ(StatusClass(Status::Warn), "st-yellow");
  EXPECT_EQ(StatusClass(Status::Unknown), "st-blue");
  EXPECT_EQ(StatusClass(Status::Pass), "st-green");
  // The bare prefix still matches the style sheet's tr[class^="st-"] rule, where --st then keeps
  // the text colour set on body.
  EXPECT_EQ(StatusClass(Status("MAYBE")), "st-");
  EXPECT_EQ(AnchorFor(ID::L3), "layer-L3");
}

TEST(HTML, WritersErrorComesBackUnchanged) {
  ExpectWritersErrorComesBack(HTML{}, MinimalReport());
}

TEST(HTML, MinimalPageBody) {
  report::Report r = MinimalReport();
  r.Verdict.Status = Status("MAYBE");
  r.Verdict.ExitCode = core::exitcode::Code(42);
  std::string page = Rendered(HTML{}, r);
  // An ASSERT, because the substr below throws when find returns npos. It also checks the seam
  // between head and body, so the style sheet need not be repeated here.
  ASSERT_TRUE(Has(page, "</style>\n</head>\n<body>\n")) << page;
  EXPECT_EQ(page.substr(page.find("<body>")),
            "<body>\n"
            "<header>\n<h1>vantrel 0.3.0</h1>\n"
            "<p class=\"target\">https://example.com</p>\n"
            "<p class=\"meta\">1970-01-01T00:00:00Z - linux/amd64 - privilege: user - took 0s</p>\n"
            "</header>\n"
            "<section class=\"verdict st-\">\n"
            "<p class=\"word\">?? MAYBE</p>\n"
            "<p class=\"sentence\">Everything passed.</p>\n"
            "<p class=\"exit\">exit 42 </p>\n"
            "</section>\n"
            "<section class=\"layers\">\n<h2>Layers</h2>\n<table>\n"
            "<thead><tr><th>Layer</th><th></th><th>Status</th><th>Reason</th><th>Detail</th></tr></thead>\n"
            "<tbody>\n"
            "<tr class=\"st-green\"><td class=\"lid\">L0</td><td>Context</td><td class=\"status\">\u2714 PASS</td>"
            "<td></td><td></td></tr>\n"
            "</tbody>\n</table>\n</section>\n"
            "<section class=\"notes\">\n<h2>Notes</h2>\n"
            "<p>nothing was skipped and nothing was left undetermined</p>\n</section>\n"
            "<footer><p>This report contains internal names and paths. Read it before pasting it anywhere.</p></footer>\n"
            "</body>\n</html>\n");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(Has(page, "<title>vantrel 0.3.0 - https://example.com</title>\n<style>\n"));
}

TEST(HTML, LayersWithFindingsAreLinkedToTheirSections) {
  report::Report r = MinimalReport();
  // L0 has one finding, so it gets a link and a section. L1 has an empty list, so its cell holds
  // the plain id.
  r.Layers = std::vector<report::LayerResult>{
      {ID::L0, Status::Warn, {}, "d", std::vector<Finding>{testing::Env("HTTPS_PROXY", "http://p:3128")}},
      {ID::L1, Status::Pass, {}, "", std::vector<Finding>{}},
  };
  std::string page = Rendered(HTML{}, r);
  EXPECT_TRUE(Has(page, "<td class=\"lid\"><a href=\"#layer-L0\">L0</a></td>")) << page;
  EXPECT_TRUE(Has(page, "<td class=\"lid\">L1</td>")) << page;
  EXPECT_TRUE(Has(page,
                  "<section class=\"findings\" id=\"layer-L0\">\n<h2>L0 - Context</h2>\n"
                  "<article class=\"finding\">\n<p class=\"summary\">HTTPS_PROXY is set <code>http://p:3128</code> "
                  "<span class=\"source\">detected</span></p>\n</article>\n</section>\n"))
      << page;
  // Covers both the link and the section id, since either would contain this text.
  EXPECT_FALSE(Has(page, "layer-L1"));
  ExpectSelfContained(page);
}

TEST(HTML, ChainOfOneOpensAndLongerChainsFold) {
  auto page_with = [](std::vector<report::Certificate> chain) {
    report::Report r = MinimalReport();
    Finding shake{FindingKind::TLSHandshake, "presented", report::Source::Detected};
    // The optional body has to hold a value before its Chain can be assigned through the arrow.
    shake.TLSHandshake = report::TLSHandshake{};
    shake.TLSHandshake->Chain = std::move(chain);
    r.Layers = std::vector<report::LayerResult>{{ID::L4, Status::Pass, {}, "", std::vector<Finding>{shake}}};
    return Rendered(HTML{}, r);
  };
  const report::Certificate leaf = testing::Cert("CN=leaf", "CN=root", {"a.example", "b.example"}, false, 1);
  // No subject and no names: the subject line must fall back to its fixed sentence, and the names
  // row must be left out.
  const report::Certificate root = testing::Cert("", "CN=root", {}, true, 2);
  std::string one = page_with({leaf});
  EXPECT_TRUE(Has(one, "<details class=\"chain\" open>\n<summary>certificate chain (1)</summary>\n<ol>\n<li>\n"
                       "<p class=\"subject\">CN=leaf</p>\n<dl>\n"
                       "<dt>names</dt><dd><code>a.example, b.example</code></dd>\n"
                       "<dt>issued by</dt><dd><code>CN=root</code></dd>\n"))
      << one;
  // Runs on to the end of the article, which shows that no detail list follows the chain.
  EXPECT_TRUE(Has(one, "<dt>valid</dt><dd><code>2024-12-31T22:00:00Z to 2027-01-01T23:59:59Z</code></dd>\n"
                       "</dl>\n</li>\n</ol>\n</details>\n</article>\n"))
      << one;
  std::string two = page_with({leaf, root});
  EXPECT_TRUE(Has(two, "<details class=\"chain\">\n<summary>certificate chain (2)</summary>")) << two;
  // "issued by" directly after the opening dl proves that the empty names row was dropped; " (CA)"
  // follows the fallback sentence.
  EXPECT_TRUE(Has(two, "<p class=\"subject\">(no subject and no names - this certificate does not say what it is "
                       "for) (CA)</p>\n<dl>\n<dt>issued by</dt>"))
      << two;
}

// Puts markup into the target, a layer's detail, a finding's summary and value, and a note,
// because each reaches the page by a different piece of code.
TEST(HTML, HostileTextStaysText) {
  report::Report r = MinimalReport();
  r.Run.Target = "https://x.example/\"><script>alert(1)</script>";
  Finding f = testing::Env("EVIL", "<img src=x onerror=alert(1)>");
  f.Summary = "it's <b>\"bold\"</b> & \x1b[2Jcleared\nnext";
  r.Layers = std::vector<report::LayerResult>{{ID::L0, Status::Warn, {}, "</td></tr></table>", std::vector<Finding>{f}}};
  r.Notes = std::vector<report::Note>{{report::NoteKind::Reduced, ID::L0, "a<b", {}, "</li></ul><a href=x>"}};
  std::string page = Rendered(HTML{}, r);
  EXPECT_TRUE(Has(page, "<p class=\"summary\">it&#39;s &lt;b&gt;&#34;bold&#34;&lt;/b&gt; &amp; \\u001b[2Jcleared\\u000anext "
                        "<code>&lt;img src=x onerror=alert(1)&gt;</code>"))
      << page;
  EXPECT_TRUE(Has(page, "<td>&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</td></tr>")) << page;
  EXPECT_TRUE(Has(page, "<li>L0 a&lt;b [reduced] &lt;/li&gt;&lt;/ul&gt;&lt;a href=x&gt;</li>\n")) << page;
  // These look at the whole page, so they also cover places without an exact check above, such as
  // the title and the header that carry the target.
  EXPECT_FALSE(Has(page, "<script"));
  EXPECT_FALSE(Has(page, "<img"));
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
}

TEST(HTML, DetailListOnlyWhenThereIsDetail) {
  report::Report r = MinimalReport();
  Finding plain{FindingKind::TCPConnect, "connected", report::Source::Detected};
  plain.TCPConnect = report::TCPConnect{"192.0.2.1", 443, report::ConnectOutcome("connected"), 3};
  Finding store{FindingKind::TrustStore, "refuses", report::Source::Detected};
  store.TrustStore = report::TrustStore{};
  // An empty placeholder list, no elevation and no caveat leave "run" as the only item.
  store.TrustStore->Fix = report::Fix{"update-ca-certificates\n--fresh", std::vector<std::string>{}, false, "", ""};
  r.Layers = std::vector<report::LayerResult>{{ID::L3, Status::Pass, {}, "", std::vector<Finding>{plain, store}}};
  std::string page = Rendered(HTML{}, r);
  // The article closing right after the summary paragraph shows that no empty list was written.
  EXPECT_TRUE(Has(page, "<p class=\"summary\">connected <code>port 443, 3 ms</code> <span class=\"source\">detected</span>"
                        "</p>\n</article>\n"))
      << page;
  // An empty placeholder list means ready to paste; the command stays one line.
  EXPECT_TRUE(Has(page, "<ul class=\"detail\">\n<li>run:<pre class=\"cmd\">update-ca-certificates\\u000a--fresh</pre>"
                        "</li>\n</ul>\n</article>\n"))
      << page;
}

TEST(HTMLGolden, FullReport) {
  std::string page = Rendered(HTML{}, testing::FullReport());
  // The full report fills far more of the page than the small ones, so the self-containment check
  // is repeated on it before the comparison.
  ExpectSelfContained(page);
  testing::ExpectGolden("html", "report.html", page);
}

}  // namespace
}  // namespace vantrel::adapter::render
