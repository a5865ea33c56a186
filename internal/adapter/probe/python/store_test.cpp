/*
 * Checks the steps behind the python row mostly on their own, then StoreFor as a whole, without
 * starting an interpreter. Flagged builds an answer by hand, Loose supplies a chain whose verdict
 * depends on the rules applied, and FakeFiles stands in for the disk. Outcome folds a row into one
 * string, so a case states its verdict and reason together. The clock is fixed at kInside wherever
 * a chain is judged.
 */
#include "internal/adapter/probe/python/store.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/cert_factory_test.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/row_outcome_test.hpp"
#include "internal/tool/certfacts/pem.hpp"

namespace vantrel::adapter::probe::python {
namespace {

using core::report::StoreForm;
using core::report::TrustStore;
using probe::testing::Outcome;
using probe::testing::FakeFiles;

// A root, an intermediate whose basic constraints are not critical, and
// its server certificate: trusted unless strict rules apply.
struct Loose {
  // The order of these members matters: they are initialised from top to bottom, and each
  // certificate needs its issuer to be made already.
  probe::testing::Issued root = probe::testing::Make({.cn = "Root", .extensions = probe::testing::AuthorityExtensions(true)});
  probe::testing::Issued inter = probe::testing::Make({.cn = "Inter", .issuer = &root, .extensions = probe::testing::AuthorityExtensions(false, "CA:TRUE")});
  probe::testing::Issued leaf = probe::testing::Make({.cn = "leaf.test", .issuer = &inter, .extensions = probe::testing::ServerExtensions()});
  // Leaf first and without the root, which has to come from the anchors.
  core::trust::Chain chain() const { return {leaf.der(), inter.der()}; }
};

// Leaves the DER list, the CA file and the directories unset, so a test adds only the ones it
// needs.
Answer Flagged(std::int64_t flags, std::vector<std::int64_t> openssl) {
  Answer a;
  a.Version = "3.13.0";
  a.Flags = flags;
  a.OpenSSL = std::move(openssl);
  return a;
}

TEST(Judge, TheFlagsChooseTheRules) {
  const Loose made;
  struct Case {
    std::string name;
    Answer answer;
    std::string anchors, want;
  };
  // The chain is the same each time; flags and anchors differ. With the intermediate as anchor,
  // 0x80000 lets the chain end there, while 0x8000 needs a self-signed certificate and finds none.
  // With the root as anchor, 0x88020 refuses what 0x8000 trusts, because of the intermediate's
  // non-critical basic constraints.
  const Case cases[] = {
      {"strict OpenSSL 3", Flagged(0x88020, {3, 0, 0, 19, 0}), made.root.pem(), "refused: nonconforming_certificate"},
      {"strict, not its own certificates first", Flagged(0x80020, {3, 0, 0}), made.root.pem(),
       "not assessed: this runtime checks OpenSSL's strict rules on a chain it builds without partial chains or without its own certificates first, and only a chain built with both is judged here"},
      {"partial chains", Flagged(0x80000, {3, 0, 0}), made.inter.pem(), "trusted"},
      {"self-signed anchors only", Flagged(0x8000, {3, 0, 0}), made.inter.pem(),
       "not assessed: the store holds no self-signed certificate this program could read, and only one of those ends a chain for this runtime"},
      {"self-signed anchor", Flagged(0x8000, {3, 0, 0}), made.root.pem(), "trusted"},
  };
  for (const Case& c : cases) {
    TrustStore row;
    Judge(row, c.answer, c.anchors, made.chain(), probe::testing::kInside);
    EXPECT_EQ(Outcome(row), c.want) << c.name;
  }
}

TEST(Undecided, WithdrawsWhatTheRowCannotStandBy) {
  const base::Error unreadable = base::Error::New("permission denied");
  TrustStore refused;
  refused.TrustsPresentedChain = false;
  refused.TrustFailure = core::report::TrustFailure::UnknownAuthority;
  // Not zero, so that the loop below can see that withdrawing a verdict also clears the anchor
  // count.
  refused.TrustAnchorCount = 3;
  TrustStore trusted;
  trusted.TrustsPresentedChain = true;
  struct Case {
    std::string name;
    TrustStore row;
    Answer answer;
    std::string relative, stopped;
    base::Error err;
    std::string want;
  };
  // The first two cases differ in the starting verdict alone: a relative directory undoes a
  // refusal and leaves trust standing. The strict cases start from trust, and a leading 3 in the
  // version is what keeps it.
  const Case cases[] = {
      {"relative directory, refused", refused, Flagged(0x8000, {3}), "certs", "", {},
       "not assessed: SSL_CERT_DIR names certs, a relative directory each program looks up from wherever it starts, so what this python makes of the chain is undetermined"},
      {"relative directory, trusted", trusted, Flagged(0x8000, {3}), "certs", "", {}, "trusted"},
      {"a directory not read in full", refused, Flagged(0x8000, {3}), "", "/etc/ssl/certs", unreadable,
       "not assessed: this python also reads the directory /etc/ssl/certs, which could not be read in full (permission denied), so what it makes of the chain is undetermined"},
      {"strict rules of OpenSSL 1.1.1", trusted, Flagged(0x80020, {1, 1, 1, 20, 15}), "", "", {},
       "not assessed: this python checks a chain against the strict rules (VERIFY_X509_STRICT) of an OpenSSL reporting version 1.1.1.20.15, and this program applies those of OpenSSL 3 alone"},
      {"strict rules of an unnamed OpenSSL", trusted, Flagged(0x80020, {}), "", "", {},
       "not assessed: this python checks a chain against the strict rules (VERIFY_X509_STRICT) of an OpenSSL whose version it did not report, and this program applies those of OpenSSL 3 alone"},
      {"strict rules of OpenSSL 3 stand", trusted, Flagged(0x88020, {3}), "", "", {}, "trusted"},
  };
  // A copy, since Undecided changes the row it is given and the table is const.
  for (Case c : cases) {
    Undecided(c.row, c.answer, c.relative, c.stopped, c.err);
    EXPECT_EQ(Outcome(c.row), c.want) << c.name;
    if (!c.row.TrustsPresentedChain) {
      EXPECT_EQ(c.row.TrustAnchorCount, 0) << c.name;
    }
  }
}

TEST(DirectoriesOf, TheVariableOrTheDefault) {
  Answer a;
  a.DirDefault = "/usr/lib/ssl/certs";
  Directories d = DirectoriesOf(a, "linux");
  EXPECT_EQ(d.dirs.Paths, (std::vector<std::string>{"/usr/lib/ssl/certs"}));
  // Both ceilings are taken over from LinuxCADirectories; 67108864 bytes are 64 MiB.
  EXPECT_EQ(d.dirs.EntryCeiling, 4096u);
  EXPECT_EQ(d.dirs.ByteCeiling, 67108864u);
  // Splits into /a, an empty piece, certs, /b and more: the empty piece is dropped, and `relative`
  // keeps certs, so more is recorded nowhere.
  a.DirEnv = "/a::certs:/b:more";
  d = DirectoriesOf(a, "linux");
  EXPECT_EQ(d.dirs.Paths, (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(d.relative, "certs");
  // The separator is a semicolon here, so the colon after a drive letter stays part of its path.
  a.DirEnv = "C:\\certs;D:/more;rel";
  d = DirectoriesOf(a, "windows");
  EXPECT_EQ(d.dirs.Paths, (std::vector<std::string>{"C:\\certs", "D:/more"}));
  EXPECT_EQ(d.relative, "rel");
  // Set but empty is not the same as unset: DirDefault still holds a path, and it is not used.
  a.DirEnv = "";
  EXPECT_TRUE(DirectoriesOf(a, "linux").dirs.Paths.empty());
}

TEST(Bundle, AnswerFirstThenFurtherTextsEachOnce) {
  const Loose made;
  Answer a;
  a.DER = {made.root.der()};
  // The block of another type is passed over, and the root, already taken from the answer, is not
  // repeated: two certificates remain, root then intermediate.
  const std::string more = made.inter.pem() + "-----BEGIN X509 CRL-----\nYQ==\n-----END X509 CRL-----\n" + made.root.pem();
  EXPECT_EQ(tool::certfacts::CertificateBlocks(Bundle(a, {more})), (std::vector<Der>{made.root.der(), made.inter.der()}));
}

TEST(StoreFor, NamesTheFileTheDefaultsRead) {
  const Loose made;
  FakeFiles fs;
  fs.files["/etc/ssl/certs/ca-certificates.crt"] = made.root.pem();
  fs.files["/etc/ssl/certs/0a1b2c3d.0"] = made.inter.pem();
  fs.failing["/broken"] = base::Error::New("input/output error");
  // Plays the part of a symbolic link from OpenSSL's default file to the distribution's bundle, so
  // Spelled finds one identity behind two names.
  const file::Resolve resolve = [](const std::string& p) -> base::Result<std::string> {
    return p == "/usr/lib/ssl/cert.pem" ? "/etc/ssl/certs/ca-certificates.crt" : p;
  };
  // The alias lookup and the runner are left empty, as StoreFor calls neither.
  Machine m{fs.Source(), resolve, {}, fs.Files(), {}, "linux", false};
  Interpreter in{"/usr/bin/python3", {"PATH", "python3"}, true, Flagged(0x8000, {3, 0, 0, 19, 0}), ""};
  in.reply->CAFile = "/usr/lib/ssl/cert.pem";
  in.reply->DirDefault = "/etc/ssl/certs";

  TrustStore row = StoreFor(m, in, made.chain(), probe::testing::kInside);
  EXPECT_EQ(row.Runtime, "python");
  EXPECT_EQ(row.Instance, "/usr/bin/python3");
  EXPECT_EQ(row.SelectedBy, (std::vector<std::string>{"PATH", "python3"}));
  EXPECT_EQ(row.StoreForm, StoreForm::File);
  EXPECT_EQ(row.StorePath, "/etc/ssl/certs/ca-certificates.crt");
  EXPECT_EQ(row.FileEnd, core::report::FileEnd::Newline);
  // The anchors are the answer's list and the hashed files; the bundle
  // itself counts only through that list.
  EXPECT_EQ(Outcome(row), "not assessed: the store holds no self-signed certificate this program could read, and only one of those ends a chain for this runtime");
  in.reply->DER = {made.root.der()};
  EXPECT_EQ(Outcome(StoreFor(m, in, made.chain(), probe::testing::kInside)), "trusted");

  // With the root gone nothing grants trust, so the unread directory leaves the outcome open.
  in.reply->DER.clear();
  in.reply->DirDefault = "/broken";
  EXPECT_EQ(Outcome(StoreFor(m, in, made.chain(), probe::testing::kInside)),
            "not assessed: this python also reads the directory /broken, which could not be read in full (input/output error), so what it makes of the chain is undetermined");

  // Elsewhere the file is named as reported, and the platform's store
  // beside it keeps the form.
  m.platform = "windows";
  in.reply->DirDefault = "";
  row = StoreFor(m, in, made.chain(), probe::testing::kInside);
  EXPECT_EQ(row.StoreForm, StoreForm::System);
  EXPECT_EQ(row.StorePath, "/usr/lib/ssl/cert.pem");
  EXPECT_EQ(row.FileEnd, core::report::FileEnd::NotKnown);

  in = Interpreter{"/usr/bin/python2", {"PATH"}, true, std::nullopt, "python exited with 2 when asked for its certificate list"};
  // Without a reply StoreFor returns early: the reason is passed on as it is, and no path is
  // filled in.
  row = StoreFor(m, in, made.chain(), probe::testing::kInside);
  EXPECT_EQ(Outcome(row), "not assessed: python exited with 2 when asked for its certificate list");
  EXPECT_EQ(row.StorePath, "");
}

}  // namespace
}  // namespace vantrel::adapter::probe::python
