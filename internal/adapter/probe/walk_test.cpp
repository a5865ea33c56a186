/*
 * Checks the PATH search, the alias fallback and the folding of paths into installs on an
 * in-memory set of files. Tree supplies the files and a resolver that plays the part of a
 * directory link, and tests that need another resolver or an alias define their own.
 */
#include "internal/adapter/probe/walk.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe {
namespace {

using testing::FakeFiles;

// /usr/local/bin is a link to /opt/bin; /empty/curl has no bytes.
struct Tree {
  FakeFiles files{{{"/opt/bin/curl", "ELF"},
                   {"/usr/local/bin/curl", "ELF"},
                   {"/usr/bin/curl", "ELF"},
                   {"/usr/bin/curl.exe", "ELF"},
                   {"/empty/curl", ""}},
                  {}};
  file::Resolve resolve = [](const std::string& path) -> base::Result<std::string> {
    // The prefix "/usr/local/bin/" is 15 characters long, so "/usr/local/bin/curl" becomes
    // "/opt/bin/curl".
    if (path.starts_with("/usr/local/bin/")) return "/opt/bin/" + path.substr(15);
    return path;
  };
};

// Within /usr/bin the order of the names decides, so curl.exe comes before curl, and both precede
// the hit in the later folder.
TEST(Walk, FolderFirstThenNameAndEmptyFilesAreNoHit) {
  Tree t;
  const auto hits = OnPath(t.files.Source(), {"/empty", "/usr//bin/", "/missing", "/opt/bin"},
                           {"curl.exe", "curl"});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].Path, "/usr/bin/curl.exe");
  EXPECT_EQ(hits[0].Name, "curl.exe");
  EXPECT_EQ(hits[1].Path, "/usr/bin/curl");
  EXPECT_EQ(hits[2].Path, "/opt/bin/curl");
}

TEST(Walk, AnAliasCountsOnlyWithAPackage) {
  Tree t;
  file::AppAlias alias = [](const std::string& path) -> base::Result<std::string> {
    if (path == "/empty/curl") return std::string("Vendor.Curl_1");
    return base::Fail(file::ErrNotAnAppAlias);
  };
  const auto hits = OnPathOrAliases(t.files.Source(), alias, {"/empty", "/nothing"}, {"curl"});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Path, "/empty/curl");
  EXPECT_EQ(hits[0].Package, "Vendor.Curl_1");
  EXPECT_TRUE(OnPath(t.files.Source(), {"/empty"}, {"curl"}).empty());
}

// The first and last folders share the key "/opt/bin/curl", and /usr/bin is listed twice, so four
// hits shrink to two.
TEST(Binaries, OnePathPerInstallTheFirstFolderWinning) {
  Tree t;
  EXPECT_EQ(Binaries(t.files.Source(), t.resolve,
                     {"/usr/local/bin", "/usr/bin", "/usr/bin/", "/opt/bin"}, {"curl"}),
            (std::vector<std::string>{"/usr/local/bin/curl", "/usr/bin/curl"}));
  // Without a resolver only the spelling counts.
  EXPECT_EQ(Binaries(t.files.Source(), {}, {"/usr/local/bin", "/opt/bin"}, {"curl"}).size(), 2u);
}

TEST(IdentityKey, ResolvedWhenTheResolverAnswers) {
  Tree t;
  file::Resolve failing = [](const std::string&) -> base::Result<std::string> {
    return base::Fail(base::Error::New("x"));
  };
  file::Resolve blank = [](const std::string&) -> base::Result<std::string> {
    return std::string();
  };
  // The resolver turns this into "/opt/bin/../bin/curl", which only the cleaning afterwards brings
  // to the expected form.
  EXPECT_EQ(IdentityKey(t.resolve, "/usr/local/bin/../bin/curl"), "/opt/bin/curl");
  EXPECT_EQ(IdentityKey(failing, "/a//b/./c"), "/a/b/c");
  EXPECT_EQ(Resolved(blank, "/a/b"), "/a/b");
  EXPECT_EQ(PathKey("/Usr/Bin/"), "/Usr/Bin");
}

}  // namespace
}  // namespace vantrel::adapter::probe
