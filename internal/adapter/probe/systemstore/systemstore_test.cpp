/*
 * Runs the system-store probe against an in-memory file tree and a fixed clock, and checks the
 * single row it returns. Machine holds the certificates, the files and the presented chain; a test
 * plants or breaks files first and then calls Ask, which builds a new probe each time. The cases
 * cover how bundle and hashed files add up to one set of anchors, and how each obstacle turns into
 * a NotAssessed sentence instead of an error.
 */
#include "internal/adapter/probe/systemstore/systemstore.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe::systemstore {
namespace {

using core::report::FileEnd;
using core::report::StoreForm;
using core::report::TrustStore;
using probe::testing::Chain3;
using probe::testing::FakeFiles;
using probe::testing::Issue;

constexpr std::string_view kBundle = "/etc/ssl/certs/ca-certificates.crt";

// `chain` is initialised from `made`, so `made` has to stay declared before it. The chain holds
// the leaf and the intermediate but not the root, so trust depends on the root being found in the
// planted files.
struct Machine {
  Chain3 made;
  probe::testing::Issued other = Issue("Other Root", nullptr, {.ca = true});
  FakeFiles fs;
  core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};

  Machine() { fs.files["/etc/os-release"] = "ID=debian\n"; }

  TrustStore Ask(const base::Context& ctx = base::Context::Background()) {
    auto probe = Probe(fs.Source(), fs.Files(), [] { return probe::testing::kInside; });
    auto rows = probe(ctx, chain);
    EXPECT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 1u);
    // Every row keeps the report's contract for a trust-store finding.
    core::report::Finding f;
    f.Kind = core::report::FindingKind::TrustStore;
    f.Source = core::report::Source::Detected;
    f.Summary = "row";
    f.TrustStore = rows->front();
    EXPECT_EQ(f.Breach(), "") << rows->front().NotAssessed;
    return rows->front();
  }
};

TEST(SystemStore, BundleAndHashedFilesAreOneStore) {
  struct Case {
    std::string name;
    bool rootInBundle, rootHashed, otherHashed;
    bool trusts;
    std::int64_t anchors;
  };
  // `other` is in every bundle, so the count starts at 1 and the root adds one wherever it is
  // found. In the last case the bundle and the hashed files hold four certificates between them,
  // two of each, and the count must still be 2.
  const Case cases[] = {
      {"root nowhere", false, false, false, false, 1},
      {"root in the bundle", true, false, false, true, 2},
      {"root only as a hashed file", false, true, false, true, 2},
      {"a certificate in both places counts once", true, true, true, true, 2},
  };
  for (const Case& c : cases) {
    Machine m;
    m.fs.files[std::string(kBundle)] = m.other.pem() + (c.rootInBundle ? m.made.root.pem() : "");
    if (c.rootHashed) m.fs.files["/etc/ssl/certs/0123abcd.0"] = m.made.root.pem();
    if (c.otherHashed) m.fs.files["/etc/ssl/certs/89abcdef.0"] = m.other.pem();
    // Not a hashed name: OpenSSL would never look it up.
    m.fs.files["/etc/ssl/certs/Extra.pem"] = c.trusts ? "" : m.made.root.pem();
    // In the first case Extra.pem holds the root, so reading files without a hashed name would
    // show up here as a trusted chain and 2 anchors.
    TrustStore row = m.Ask();
    EXPECT_EQ(row.Runtime, "system-store") << c.name;
    EXPECT_EQ(row.Instance, "debian") << c.name;
    EXPECT_EQ(row.StoreForm, StoreForm::File) << c.name;
    EXPECT_EQ(row.StorePath, kBundle) << c.name;
    EXPECT_EQ(row.SelectedBy, std::vector<std::string>{}) << c.name;
    EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(c.trusts)) << c.name << ": " << row.NotAssessed;
    EXPECT_EQ(row.TrustAnchorCount, c.anchors) << c.name;
    EXPECT_EQ(row.TrustFailure.String(), c.trusts ? "" : "unknown_authority") << c.name;
    EXPECT_EQ(row.FileEnd, FileEnd::Newline) << c.name;
  }
}

TEST(SystemStore, ObstaclesBecomeSentences) {
  {
    Machine m;
    TrustStore row = m.Ask();
    EXPECT_EQ(row.StoreForm, StoreForm::System);
    EXPECT_EQ(row.StorePath, "");
    EXPECT_FALSE(row.TrustsPresentedChain);
    EXPECT_EQ(row.NotAssessed, "no CA bundle is at any of the places the platform's own store is looked for");
  }
  {
    Machine m;
    // The bundle exists but cannot be read, so the row keeps the form File, unlike the block above
    // where no bundle is found.
    m.fs.failing[std::string(kBundle)] = base::Error::New("open: permission denied");
    TrustStore row = m.Ask();
    EXPECT_EQ(row.StoreForm, StoreForm::File);
    EXPECT_EQ(row.NotAssessed,
              "the bundle /etc/ssl/certs/ca-certificates.crt could not be read: open: permission denied");
  }
  {
    Machine m;
    // The bundle must be planted even though it is never read: the probe looks for it before it
    // checks the context, and without it the sentence would be about the missing bundle.
    m.fs.files[std::string(kBundle)] = m.other.pem();
    base::CancelScope scope = base::WithCancel(base::Context::Background());
    scope.Cancel();
    EXPECT_EQ(m.Ask(scope.ctx()).NotAssessed, "this store was not asked: context canceled");
  }
}

TEST(SystemStore, AFolderNotReadInFullMattersOnlyWithoutTrust) {
  Machine m;
  m.fs.files[std::string(kBundle)] = m.other.pem();
  m.fs.files["/etc/ssl/certs/0123abcd.0"] = m.made.root.pem();
  m.fs.failing["/etc/pki/tls/certs"] = base::Error::New("input/output error");
  TrustStore row = m.Ask();
  // This checks that the optional is empty, not that it holds false: the row is undetermined, and
  // its count goes back to 0 with the verdict.
  EXPECT_FALSE(row.TrustsPresentedChain);
  EXPECT_EQ(row.TrustAnchorCount, 0);
  EXPECT_EQ(row.StorePath, kBundle);
  EXPECT_EQ(row.NotAssessed,
            "this system-store also reads the directory /etc/pki/tls/certs, which could not be read in full (input/output error), so what it makes of the chain is undetermined");

  // The folder still fails, but the bundle alone now trusts the chain, so the verdict stands. The
  // added text leaves the file without a final newline and does not spoil the certificate before
  // it.
  m.fs.files[std::string(kBundle)] = m.made.root.pem() + "trailing";
  row = m.Ask();
  EXPECT_EQ(row.TrustsPresentedChain, std::optional<bool>(true));
  EXPECT_EQ(row.TrustAnchorCount, 1);
  EXPECT_EQ(row.FileEnd, FileEnd::NoNewline);
}

}  // namespace
}  // namespace vantrel::adapter::probe::systemstore
