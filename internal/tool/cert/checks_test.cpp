/*
 * Runs made certificates through answer() and compares the resulting checks, down to the exact
 * wording of their summaries. A test lists Case rows, and Expect builds the input through
 * ChecksOf, picks one check by id with Find and compares its status and summary. The moment of
 * judging is passed in and never read from the clock, so day and year counts in the expected texts
 * stay fixed. Any change to a summary's wording has to be made here too.
 */
#include <gtest/gtest.h>

#include "internal/tool/cert/fixture_test.hpp"

namespace vantrel::tool::cert {
namespace {

using core::status::Status;
using testing::At;
using testing::Chains;
using testing::InputOf;
using testing::kMidway;

// Builds entries directly through InputOf, so the parsing in read() is not exercised and "x5c" is
// only the label the input carries. The name "-" can be used among `names` to get an element that
// is not base64.
std::vector<spec::Check> ChecksOf(const std::vector<std::string>& names,
                                  const base::Instant& now = kMidway) {
  const input in = InputOf(names, "x5c");
  auto outcome = answer(in, now);
  // The message is evaluated only when the expectation fails, so error() is not touched on
  // success. After a failure the empty list lets the remaining cases run; a case expecting no
  // check would then match, but the failure is already recorded here.
  EXPECT_TRUE(outcome) << outcome.error().Message();
  return outcome ? outcome->Checks : std::vector<spec::Check>{};
}

// The check of that id, or one with an empty id when there is none.
spec::Check Find(const std::vector<spec::Check>& checks, const std::string& id) {
  // The first match wins, so a second check with the same id would go unnoticed by the tests that
  // use this.
  for (const spec::Check& c : checks) {
    if (c.ID == id) return c;
  }
  return {};
}

// One row of a table: the certificates in input order, the check to look at and what it should
// say. The rows are built inside test bodies, and should stay there: kMidway is set at run time in
// another source file, so a table at namespace scope could copy it before it has its value.
struct Case {
  const char* what;
  std::vector<std::string> names;
  std::string id;
  Status status;  // empty: no such check
  std::string summary;
  base::Instant now = kMidway;
};

void Expect(const Case& c) {
  // Adds the row's description to any failure below, since all rows fail at the same source lines.
  SCOPED_TRACE(c.what);
  const spec::Check got = Find(ChecksOf(c.names, c.now), c.id);
  // An empty status asks for absence: Find must come back with an empty id, and the summary is
  // printed if a check turned up after all. The row's own summary is not compared then.
  if (c.status == Status{}) {
    EXPECT_EQ(got.ID, "") << got.Summary;
    return;
  }
  EXPECT_EQ(got.Status, c.status);
  EXPECT_EQ(got.Summary, c.summary);
}

class CertChecks : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so when the certificates could not
  // be made the report shows that error rather than a string of wrong summaries.
  void SetUp() override { ASSERT_EQ(Chains().error, ""); }
};

// Only the worst level is named: on 2026-12-22 the leaf has 10 days left, which alone would warn,
// yet beside an expired certificate it is not mentioned. Copies are counted one by one, both in
// "All 2 are valid" and in the list of expired ones, and between equal end dates the lower number
// is named.
TEST_F(CertChecks, Validity) {
  const std::string outside =
      " - a client refuses a certificate outside its dates (RFC 5280 section 6.1.3).";
  // The leaf ends at 2027-01-01 00:00:00. At 2026-12-02 00:00:00 exactly 30 days remain, which
  // passes; one second later 29 days 23:59:59 remain, which is cut to 29 days and warns. The last
  // second itself is still inside the dates, with 0 seconds left. Years are cut the same way: from
  // 2026-06-01 to 2090-01-01 is 63 years and 7 months, written as 63 years.
  const Case cases[] = {
      {"a chain",
       {"leaf", "inter", "root"},
       "validity",
       Status::Pass,
       "All 3 are valid now. The first to end is certificate 1 (leaf.example), in 214 days, at "
       "2027-01-01 00:00:00 UTC."},
      {"30 days left",
       {"leaf"},
       "validity",
       Status::Pass,
       "Valid now, for 30 days more, until 2027-01-01 00:00:00 UTC.",
       At("2026-12-02T00:00:00Z")},
      {"a second less",
       {"leaf"},
       "validity",
       Status::Warn,
       "Certificate 1 (leaf.example) ends in 29 days, at 2027-01-01 00:00:00 UTC - less than 30 "
       "days left.",
       At("2026-12-02T00:00:01Z")},
      {"at the very second of the end",
       {"leaf"},
       "validity",
       Status::Warn,
       "Certificate 1 (leaf.example) ends in 0 seconds, at 2027-01-01 00:00:00 UTC - less than 30 "
       "days left.",
       At("2027-01-01T00:00:00Z")},
      {"expired",
       {"expired"},
       "validity",
       Status::Fail,
       "Certificate 1 (expired.example) expired 5 years ago, at 2021-01-01 00:00:00 UTC" + outside},
      {"not valid yet",
       {"notyet"},
       "validity",
       Status::Fail,
       "Certificate 1 (notyet.example) is not valid yet - for 63 years more, until 2090-01-01 "
       "00:00:00 UTC" +
           outside},
      {"an expired one and one ending soon name only the expired",
       {"expired", "leaf"},
       "validity",
       Status::Fail,
       "Certificate 1 (expired.example) expired 5 years ago, at 2021-01-01 00:00:00 UTC" + outside,
       At("2026-12-22T00:00:00Z")},
      {"the same expired certificate twice",
       {"expired", "expired"},
       "validity",
       Status::Fail,
       "Certificate 1 (expired.example) expired 5 years ago, at 2021-01-01 00:00:00 UTC and "
       "certificate 2 "
       "(expired.example) expired 5 years ago, at 2021-01-01 00:00:00 UTC" +
           outside},
      {"copies count in the pass",
       {"root", "root"},
       "validity",
       Status::Pass,
       "All 2 are valid now. The first to end is certificate 1 (Example Root), in 13 years, at "
       "2040-01-01 00:00:00 UTC."},
  };
  for (const Case& c : cases) Expect(c);
}

// A long list is cut after five names and the rest is counted: seven expired certificates give
// numbers 1 to 5 and then "and 2 more". Only the start and the point of the cut are compared, not
// the whole sentence.
TEST_F(CertChecks, SevenFailuresNameFive) {
  const spec::Check got = Find(ChecksOf(std::vector<std::string>(7, "expired")), "validity");
  EXPECT_TRUE(got.Summary.starts_with("Certificate 1 (expired.example) expired ")) << got.Summary;
  EXPECT_NE(got.Summary.find(", certificate 5 (expired.example) expired 5 years ago, at 2021-01-01 "
                             "00:00:00 UTC and 2 more - a client"),
            std::string::npos)
      << got.Summary;
}

// As with validity, a failure pushes the warnings out of the summary: beside an MD5 certificate
// the SHA-1 one is not named, and beside the 1023-bit key the 1024-bit one is not.
TEST_F(CertChecks, SignatureAndKeySize) {
  // The key size limits are tested on both sides where it matters: 2048 bits passes, 1024 warns
  // and 1023 fails. In the second signature row only certificate 1 is named, although the root
  // after it is signed with SHA-1 as well, because a root's signature on itself does not count.
  const Case cases[] = {
      {"a modern chain",
       {"leaf", "inter", "root"},
       "signature",
       Status::Pass,
       "No certificate is signed with MD5 or SHA-1, apart from any root's signature on itself, "
       "which a client "
       "does not check (RFC 5280 section 6.1.1)."},
      {"a SHA-1 root's own signature is not judged",
       {"sha1inter", "sharoot"},
       "signature",
       Status::Warn,
       "Certificate 1 (SHA-1 Intermediate) is signed with SHA1-RSA - Go does not build a chain "
       "through a SHA-1 "
       "signature (crypto/x509), and public authorities stopped issuing them (CA/Browser Forum "
       "Baseline "
       "Requirements 7.1.3.2)."},
      {"MD5 fails and drops the SHA-1 clause",
       {"sha1inter", "md5leaf"},
       "signature",
       Status::Fail,
       "Certificate 2 (md5.example) is signed with MD5-RSA - Go rejects an MD5 or MD2 signature "
       "outright "
       "(crypto/x509), so no client should trust it."},
      {"2048 bits", {"root"}, "key_size", Status::Pass, "No RSA key is shorter than 2048 bits."},
      {"1024 bits",
       {"r1024"},
       "key_size",
       Status::Warn,
       "Certificate 1 (r1024.example) has an RSA key of 1024 bits - a public authority issues no "
       "RSA key under "
       "2048 bits (CA/Browser Forum Baseline Requirements 6.1.5)."},
      {"1023 bits",
       {"r1024", "r1023"},
       "key_size",
       Status::Fail,
       "Certificate 2 (r1023.example) has an RSA key of 1023 bits - Go refuses to verify with an "
       "RSA key under "
       "1024 bits (crypto/rsa)."},
  };
  for (const Case& c : cases) Expect(c);
}

// The check speaks of certificate 1 alone, and only where a host name would be matched against it.
// It is left out for a certificate limited to client authentication and for an authority in first
// place, even with a leaf behind it.
TEST_F(CertChecks, SubjectAltName) {
  const std::string tail =
      ", so a client matching a host name finds nothing to match: those names are the ones a "
      "client matches "
      "(RFC 6125 section 6.4.4), and Go and Chrome since version 58 ignore the common name.";
  // The two warnings differ in their cause but share `tail`: one certificate lacks the extension,
  // the other has it with just an e-mail address, which gives a client no host name or address to
  // match.
  const Case cases[] = {
      {"a server certificate",
       {"leaf", "inter"},
       "subject_alt_name",
       Status::Pass,
       "Certificate 1 (leaf.example) is for leaf.example, www.leaf.example and 192.0.2.7."},
      {"client authentication only", {"clientonly"}, "subject_alt_name", {}, ""},
      {"an authority first", {"inter", "leaf"}, "subject_alt_name", {}, ""},
      {"no subject alternative name",
       {"nosan"},
       "subject_alt_name",
       Status::Warn,
       "Certificate 1 (nosan.example) has no subject alternative name" + tail},
      {"an e-mail address only",
       {"mailonly"},
       "subject_alt_name",
       Status::Warn,
       "Certificate 1 (mail.example) has a subject alternative name with no host name and no "
       "address in it" +
           tail},
  };
  for (const Case& c : cases) Expect(c);
}

// What decides between pass and warn is which certificate lacks its issuer. A leaf alone warns,
// because a client may not have the intermediate; where the last one found is an authority, the
// missing issuer may be a root, which a server can leave out, so that passes with both readings
// spelled out.
TEST_F(CertChecks, Chain) {
  // Two copies of one root start with a self-issued certificate, so no path is followed from it
  // and the second is read as part of a set, not as an issuer.
  const Case cases[] = {
      {"one self-signed",
       {"root"},
       "chain",
       Status::Pass,
       "It issued itself (self-signed), so a client trusts it only where it was added to a trust "
       "store."},
      {"two copies of one root",
       {"root", "root"},
       "chain",
       Status::Pass,
       "Certificate 1 (Example Root) issued itself, and the rest is read as a set of authorities, "
       "not as its chain."},
      {"a complete chain",
       {"leaf", "inter", "root"},
       "chain",
       Status::Pass,
       "Certificate 1 is issued by 2 and 2 by 3, which issued itself - the chain is complete here. "
       "A server may "
       "leave that root out (RFC 8446 section 4.4.2)."},
      {"a leaf alone",
       {"leaf"},
       "chain",
       Status::Warn,
       "The issuer of certificate 1 (leaf.example), CN=Example Intermediate,O=Example, is not in "
       "the input. A "
       "server that sends only this certificate leaves each client to have the issuer already, and "
       "a client "
       "without it cannot build the chain."},
      {"an intermediate alone",
       {"inter"},
       "chain",
       Status::Pass,
       "Certificate 1 stands alone. The issuer of certificate 1 (Example Intermediate), CN=Example "
       "Root,O=Example, "
       "is not in the input: if it is a root, that is as it should be - a server may leave the "
       "root out (RFC 8446 "
       "section 4.4.2) - and if it is not, a client without it cannot build the chain."},
      {"a chain without its root",
       {"leaf", "inter"},
       "chain",
       Status::Pass,
       "Certificate 1 is issued by 2. The issuer of certificate 2 (Example Intermediate), "
       "CN=Example Root,O=Example, "
       "is not in the input: if it is a root, that is as it should be - a server may leave the "
       "root out (RFC 8446 "
       "section 4.4.2) - and if it is not, a client without it cannot build the chain."},
  };
  for (const Case& c : cases) Expect(c);
}

// These checks appear only when they have something to say, so several rows expect none. A first
// certificate that issued itself makes the input a set of authorities: nothing in it is unrelated,
// and its order is judged only when a certificate that is no authority comes later.
TEST_F(CertChecks, OrderUnrelatedAndDuplicates) {
  const std::string order =
      " TLS 1.2 requires each certificate to be followed by the one that issued it (RFC 5246 "
      "section 7.4.2), and "
      "TLS 1.3 recommends it (RFC 8446 section 4.4.2).";
  // For leaf, root, inter the path follows issuers from certificate 1 to 3 and then to 2, so the
  // summary gives the numbers as 1, 3 and 2. Copies are grouped by content: root at 1, 3 and 5 and
  // inter at 2 and 4 make two groups in one check.
  const Case cases[] = {
      {"in order",
       {"leaf", "inter", "root"},
       "chain_order",
       Status::Pass,
       "In order: each certificate is followed by the one that issued it."},
      {"out of order",
       {"leaf", "root", "inter"},
       "chain_order",
       Status::Warn,
       "The chain runs 1, 3 and 2, which is not the order of the input." + order},
      {"the leaf last",
       {"root", "inter", "leaf"},
       "chain_order",
       Status::Warn,
       "Certificate 3 (leaf.example) is not an authority, so it is somebody's own certificate, and "
       "it is not first "
       "- the sender's own certificate must come first (RFC 8446 section 4.4.2)."},
      {"a set of authorities is no chain out of order", {"root", "inter"}, "chain_order", {}, ""},
      {"a leaf alone", {"leaf"}, "chain_order", {}, ""},
      {"a set of authorities has nothing unrelated",
       {"root", "inter", "leaf"},
       "chain_unrelated",
       {},
       ""},
      {"one unrelated",
       {"leaf", "inter", "other"},
       "chain_unrelated",
       Status::Warn,
       "Certificate 3 is not part of the chain that starts with certificate 1. A client should "
       "ignore it (RFC 8446 "
       "section 4.4.2), so a server sending it sends bytes nobody uses."},
      {"two unrelated",
       {"leaf", "other", "sharoot"},
       "chain_unrelated",
       Status::Warn,
       "Certificates 2 and 3 are not part of the chain that starts with certificate 1. A client "
       "should ignore them "
       "(RFC 8446 section 4.4.2), so a server sending them sends bytes nobody uses."},
      {"copies",
       {"root", "inter", "root", "inter", "root"},
       "duplicates",
       Status::Warn,
       "The same certificate more than once: certificates 1, 3 and 5; certificates 2 and 4 - each "
       "group has one SHA-256."},
      {"no copies", {"leaf", "inter"}, "duplicates", {}, ""},
      {"one x5c element not base64",
       {"leaf", "-"},
       "unreadable",
       Status::Unknown,
       "This program's X.509 library could not read certificate 2 (it is not base64), so nothing "
       "is said about it."},
  };
  for (const Case& c : cases) Expect(c);
}

// Status comes first: FAIL, then WARN, then PASS, and checks of equal status keep a fixed order
// among themselves, seen here in the four that pass.
TEST_F(CertChecks, SortedByStatusThenOrder) {
  std::vector<std::string> got;
  // Root stands before the intermediate, so the chain runs 1, 3, 2. That yields a chain_order
  // warning while the chain check itself still passes, which puts three different statuses in one
  // result.
  for (const spec::Check& c : ChecksOf({"expired", "root", "inter"}))
    got.push_back(c.ID + " " + c.Status.String());
  EXPECT_EQ(got,
            (std::vector<std::string>{"validity FAIL", "chain_order WARN", "signature PASS",
                                      "key_size PASS", "subject_alt_name PASS", "chain PASS"}));
}

}  // namespace
}  // namespace vantrel::tool::cert
