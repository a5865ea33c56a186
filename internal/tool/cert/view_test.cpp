/*
 * Checks the view row by row against chains of generated certificates, at one fixed moment so that
 * the distances in the date rows stay the same. ViewOf skips the reader: it builds the input from
 * certificate names and hands it to answer. Lines then flattens each block to text, which lets a
 * test compare label, value, note and status in one string. The name - stands for an element that
 * was not base64.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "internal/tool/cert/fixture_test.hpp"

namespace vantrel::tool::cert {
namespace {

using core::status::Status;
using testing::Chains;
using testing::InputOf;
using testing::kMidway;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
// view is empty, and the callers either assert its size first or use at(), which throws instead of
// reading past the end.
std::vector<spec::Block> ViewOf(const std::vector<std::string>& names, const base::Instant& now,
                                std::string form = "pem") {
  auto outcome = answer(InputOf(names, std::move(form)), now);
  EXPECT_TRUE(outcome) << outcome.error().Message();
  return outcome ? outcome->View : std::vector<spec::Block>{};
}

// "label=value [note] STATUS" per field, so a table row reads as one line.
std::vector<std::string> Lines(const spec::Block& b) {
  std::vector<std::string> out;
  for (const spec::Field& f : b.Fields) {
    std::string line = f.Label + "=" + f.Value;
    if (!f.Note.empty()) line += " [" + f.Note + "]";
    // A field without a status holds Status{}, which is not the same as a pass: a pass is printed
    // as PASS.
    if (f.Status != Status{}) line += " " + f.Status.String();
    out.push_back(line);
  }
  return out;
}

class CertView : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Chains().error, ""); }
};

TEST_F(CertView, InputBlock) {
  struct Case {
    std::vector<std::string> names;
    std::string form;
    std::vector<std::string> lines;
  };
  // The form is passed in as a label and changes only the words of the first row, which is why
  // base64 of one certificate can stand beside 3 certificates. The chain starts at the first
  // certificate, so with the root in front it ends at once and the rest lie outside. In the last
  // case 3 and 4 repeat 1 and 2: they are listed as given twice, and just certificate 2 counts as
  // outside.
  const Case cases[] = {
      {{"leaf", "inter", "root"},
       "pem",
       {"Read as=PEM - 3 certificates",
        "Chain=1, issued by 2, issued by 3, which issued itself PASS"}},
      {{"leaf"},
       "der",
       {"Read as=DER, one certificate - 1 certificate",
        "Chain=1, whose issuer is not in the input WARN"}},
      {{"root", "inter", "leaf"},
       "base64",
       {"Read as=base64 of one certificate - 3 certificates", "Chain=1, which issued itself PASS",
        "Outside the chain=Certificates 2 and 3 [read as a set of authorities]"}},
      {{"leaf", "inter", "other", "-"},
       "x5c",
       {"Read as=x5c, a JSON array of base64 - 4 certificates",
        "Chain=1, issued by 2, whose issuer is not in the input PASS",
        "Outside the chain=Certificate 3 WARN"}},
      {{"root", "inter", "root", "inter"},
       "pem",
       {"Read as=PEM - 4 certificates", "Chain=1, which issued itself PASS",
        "Outside the chain=Certificate 2 [read as a set of authorities]",
        "Given twice=1 and 3; 2 and 4 WARN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    const auto view = ViewOf(c.names, kMidway, c.form);
    // One block for the input and one for each name, the unreadable one included.
    ASSERT_EQ(view.size(), c.names.size() + 1);
    EXPECT_EQ(view[0].Title, "Input");
    EXPECT_EQ(view[0].Kind, spec::BlockKind::Fields);
    EXPECT_EQ(Lines(view[0]), c.lines);
  }
}

TEST_F(CertView, CertificateBlocks) {
  const auto view = ViewOf({"leaf", "inter", "root", "-"}, kMidway, "x5c");
  ASSERT_EQ(view.size(), 5u);
  EXPECT_EQ(view[1].Title, "Certificate 1");
  const auto leaf = Lines(view[1]);
  // The first 12 rows are compared with their values. From 2025-01-01 it is 365 days to the start
  // of 2026 and 151 more to 1 June, which gives 516; the remaining 214 lead to 2027-01-01.
  const std::vector<std::string> head{
      "Subject=CN=leaf.example",
      "Issuer=CN=Example Intermediate,O=Example",
      "Host names=leaf.example, www.leaf.example",
      "Addresses=192.0.2.7",
      "Valid from=2025-01-01 00:00:00 UTC [516 days ago]",
      "Valid until=2027-01-01 00:00:00 UTC [in 214 days]",
      "Key=ECDSA, P-256",
      "Signature=SHA256-RSA",
      "Authority=no",
      "Serial number=" + serialHex(*InputOf({"leaf"}).entries[0].cert),
      "Key usage=digitalSignature",
      "Extended key usage=serverAuth",
  };
  ASSERT_GE(leaf.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(leaf.begin(),
                                     leaf.begin() + static_cast<std::ptrdiff_t>(head.size())),
            head);
  // The rest is compared by label, since fingerprints and key IDs follow from the generated keys.
  // That all of them are there also shows that the leaf carries every optional extension the view
  // has a row for.
  std::vector<std::string> labels;
  for (const spec::Field& f : view[1].Fields) labels.push_back(f.Label);
  EXPECT_EQ(std::vector<std::string>(labels.begin() + static_cast<std::ptrdiff_t>(head.size()),
                                     labels.end()),
            (std::vector<std::string>{"SHA-256", "SHA-1", "SPKI pin", "Subject key ID",
                                      "Authority key ID", "Issuer's certificate", "OCSP", "CRL"}));
  // The 12 rows of the head take 0 to 11, so SHA-256 is 12, SHA-1 is 13 and the pin is 14. A row
  // added before them moves these indexes.
  EXPECT_EQ(view[1].Fields[13].Note, "the thumbprint Windows shows");
  EXPECT_EQ(view[1].Fields[14].Note, "SHA-256, for pinning");
  EXPECT_EQ(Lines(view[1]).back(), "CRL=http://crl.example/inter.crl");

  const auto inter = Lines(view[2]);
  // Authority is row 8 of the leaf. The intermediate has neither the row for host names nor the
  // one for addresses, so it is row 6 here and for the root below.
  EXPECT_EQ(inter[8 - 2], "Authority=yes - may issue certificates, but no authority below it");
  const auto root = Lines(view[3]);
  EXPECT_EQ(root[1], "Issuer=CN=Example Root,O=Example [itself - self-signed]");
  EXPECT_EQ(root[6],
            "Authority=yes - may issue certificates, with no limit on authorities below it");

  EXPECT_EQ(view[4].Title, "Certificate 4");
  EXPECT_EQ(Lines(view[4]), std::vector<std::string>{"Read=no - it is not base64 UNKNOWN"});
}

TEST_F(CertView, StatusMarks) {
  struct Case {
    const char* name;
    std::string from, until;  // the two date lines
  };
  // Each certificate shows which of the two dates takes the mark: the start when it is not valid
  // yet, the end when it has expired, neither when it is valid. Distances this long are given in
  // whole years, so 2090 is in 63 years, not 64.
  const Case cases[] = {
      {"notyet", "Valid from=2090-01-01 00:00:00 UTC [in 63 years] FAIL",
       "Valid until=2091-01-01 00:00:00 UTC [in 64 years]"},
      {"expired", "Valid from=2020-01-01 00:00:00 UTC [6 years ago]",
       "Valid until=2021-01-01 00:00:00 UTC [5 years ago] FAIL"},
      {"forever", "Valid from=2025-01-01 00:00:00 UTC [516 days ago]",
       "Valid until=9999-12-31 23:59:59 UTC [no end date (RFC 5280 section 4.1.2.5)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = Lines(ViewOf({c.name}, kMidway).at(1));
    EXPECT_NE(std::ranges::find(lines, c.from), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(std::ranges::find(lines, c.until), lines.end()) << ::testing::PrintToString(lines);
  }
  // Compares whole lines, so a missing or unexpected status makes the line differ. Block 1 is the
  // certificate, after the input block.
  auto has = [](const std::string& name, const std::string& line) {
    const auto lines = Lines(ViewOf({name}, kMidway).at(1));
    return std::ranges::find(lines, line) != lines.end();
  };
  EXPECT_TRUE(has("r1024", "Key=RSA, 1024 bits WARN"));
  EXPECT_TRUE(has("md5leaf", "Signature=MD5-RSA FAIL"));
  EXPECT_TRUE(has("mailonly", "Host names=none WARN"));
  EXPECT_TRUE(has("mailonly", "E-mail=someone@example.com"));
  // The names rule passes over a certificate that is not for TLS servers, so no row for host names
  // is made up for it.
  EXPECT_FALSE(has("clientonly", "Host names=none"));
}

}  // namespace
}  // namespace vantrel::tool::cert
