/*
 * Checks the page that RenderTool writes for a tool's outcome and the escaped copy that Shown
 * makes. CertPage builds one outcome crowded with awkward input, and the plain and coloured golden
 * tests render that same outcome, so a change to it alters both stored pages. The remaining tests
 * cover an empty outcome, a failing writer and the escapes of each text member.
 */
#include "internal/adapter/render/tool_page.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/render/flow.hpp"
#include "internal/adapter/render/golden_test_support.hpp"
#include "internal/adapter/render/terminal.hpp"

namespace vantrel::adapter::render {
namespace {

namespace spec = tool::spec;
using core::status::Status;

std::string Page(const Terminal& t, const ToolPage& p) {
  return testing::Captured([&](const Writer& writer) { return t.RenderTool(writer, p); });
}

// The content is chosen for the layout: texts long enough to wrap, control characters, fields with
// and without statuses, and a block of each kind.
ToolPage CertPage() {
  ToolPage p;
  // Find's result is dereferenced unchecked, so the id must be in the catalogue.
  p.Tool = *spec::Find("cert");
  p.Version = "0.3.0";
  // The time has a fraction of a second and an offset of one hour, neither of which the page's
  // whole-second form ending in Z can carry as it stands.
  p.EvaluatedAt = base::Instant::FromCivil(2026, 3, 1, 10, 15, 2, 750000000, 3600);
  spec::Outcome& o = p.Outcome;
  o.Notes = {"The input holds 2 certificates in PEM; they are shown in the order given, which is the order a "
             "server would send them.",
             "A line feed\nand a tab\tstay visible as escapes."};
  // Four different statuses, with the longest, UNKNOWN, in neither first nor last place, so the
  // column width has to come from a look at all rows.
  o.Checks = {
      {"chain_order", Status::Fail, "Certificate 2 does not sign certificate 1, so the chain is out of order."},
      {"expiry", Status::Warn, "The leaf expires in 12 days."},
      {"revocation", Status::Unknown, "Nothing here says where to check revocation."},
      {"names", Status::Pass, "The leaf names intranet.example.com."},
  };
  spec::Block leaf{spec::BlockKind::Fields, "Certificate 1 - intranet.example.com", {}, "", ""};
  // The longest label, "not after", has 9 columns and the marks take 2. The sha256 value is 59
  // wide, past the cap of 40, so its note starts at 9 + 2 + 59 + 6 = 76 while the other notes
  // start at 9 + 2 + 40 + 6 = 57.
  leaf.Fields = {
      {"subject", "CN=intranet.example.com", "", Status::Pass},
      {"issuer", "CN=Inspect Issuing CA", "not the issuer of the next certificate", Status::Fail},
      {"not after", "2026-03-13T00:00:00Z", "in 12 days; renew it before then or every client will refuse it",
       Status::Warn},
      {"serial", "0a:1b:2c", "", {}},
      {"sha256", "4f:2a:91:0c:d3:77:e5:19:b0:6e:2d:8c:41:aa:93:5f:07:c2:de:38",
       "sixty code points of value push this note to the right", {}},
      {"key", "EC P-256\x1b[0m", "", {}},
  };
  // No field here has a status, so the mark column disappears. The widest label has 17 columns and
  // the widest value 21, which puts the note at 17 + 21 + 6 = 44.
  spec::Block plain{spec::BlockKind::Fields, "Certificate 2 - no statuses", {}, "", ""};
  plain.Fields = {
      {"subject", "CN=Inspect Issuing CA", "", {}},
      {"basic constraints", "CA, no path length", "a CA may sign other CAs below it", {}},
  };
  spec::Block pem{spec::BlockKind::Code, "PEM of \x1b certificate 1", {}, "pem", ""};
  // Only the line feed ends a line, so the carriage return stays in the text and shows as an
  // escape. The body also has leading blanks to keep, trailing blanks, and a final line feed that
  // yields one more line.
  pem.Body = "-----BEGIN CERTIFICATE-----\r\nMIIBszCCAVmgAwIBAgIU\n    indented by four   \n-----END CERTIFICATE-----\n";
  spec::Block text{spec::BlockKind::Text, "what this means", {}, "", ""};
  text.Body = "The chain as given cannot be built: a client tries the certificates in order,\nand this one "
              "is out of place. Send the leaf first, then the certificate that signed it, then the one that "
              "signed that one.";
  o.View = {leaf, plain, pem, text};
  return p;
}

TEST(ToolPageGolden, Plain) {
  std::string page = Page(Terminal{}, CertPage());
  // The fixture itself holds escape bytes in a field value and a block title, so this proves they
  // were rewritten, not merely that no colour was added.
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
  testing::ExpectWithinPage(page);
  testing::ExpectGolden("tool_plain.txt", page);
}

TEST(ToolPageGolden, Coloured) { testing::ExpectGolden("tool_color.txt", Page(Terminal{ColorOn, GlyphUnicode}, CertPage())); }

// Neither NOTES nor CHECKS appears without entries, and an instant that was never set prints as
// the first day of year 1.
TEST(ToolPage, EmptyOutcome) {
  ToolPage p;
  p.Tool = *spec::Find("jwt");
  p.Version = "0.3.0";
  EXPECT_EQ(Page(Terminal{}, p),
            "vantrel 0.3.0   tool jwt - JWT decoder\n"
            "judged at 0001-01-01T00:00:00Z\n"
            "\n"
            "This shows what the input carries. Read it before pasting it anywhere.\n");
}

TEST(ToolPage, WritersErrorComesBackUnchanged) {
  const base::Error broken = base::Error::New("broken pipe");
  EXPECT_TRUE(Terminal{}.RenderTool([&](std::string_view) { return broken; }, CertPage()).SameAs(broken));
}

TEST(ToolPage, ShownEscapesEveryFreeText) {
  spec::Outcome o;
  o.Notes = {"a\x1b"};
  o.Checks = {{"id\n", Status::Warn, "sum\tmary"}};
  spec::Block b{spec::BlockKind::Code, "t\x07", {}, "l\x7f", "line one\tx\nline\x1b two\n"};
  // The block is of kind Code yet has a field, which must be escaped too: Shown does not look at
  // the kind.
  b.Fields = {{"la\nbel", "va\xff", "no\x1bte", Status::Pass}};
  o.View = {b};
  const spec::Outcome before = o;

  spec::Outcome s = Shown(o);
  EXPECT_EQ(s.Notes, std::vector<std::string>{"a\\u001b"});
  EXPECT_EQ(s.Checks[0].ID, "id\\u000a");
  EXPECT_EQ(s.Checks[0].Summary, "sum\\u0009mary");
  EXPECT_EQ(s.Checks[0].Status, Status::Warn);
  EXPECT_EQ(s.View[0].Kind, spec::BlockKind::Code);
  EXPECT_EQ(s.View[0].Title, "t\\u0007");
  EXPECT_EQ(s.View[0].Language, "l\\u007f");
  EXPECT_EQ(s.View[0].Body, "line one\\u0009x\nline\\u001b two\n");
  EXPECT_EQ(s.View[0].Fields[0].Label, "la\\u000abel");
  EXPECT_EQ(s.View[0].Fields[0].Value, "va\\xff");
  EXPECT_EQ(s.View[0].Fields[0].Note, "no\\u001bte");
  EXPECT_EQ(s.View[0].Fields[0].Status, Status::Pass);
  // The argument is left alone.
  EXPECT_EQ(o.Notes, before.Notes);
  EXPECT_EQ(o.View[0].Body, before.View[0].Body);
}

}  // namespace
}  // namespace vantrel::adapter::render
