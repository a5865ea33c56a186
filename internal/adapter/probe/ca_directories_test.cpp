/*
 * Runs the directory reading against in-memory files: which names count as hashed, where the two
 * ceilings fall, and what happens when a file or directory is missing or fails. The last test
 * weighs a real chain whose root lies only in a directory, and compares the whole sentence left in
 * the row. FakeFiles supplies both the source and the listing, except where a test lists names of
 * its own to make the two disagree.
 */
#include "internal/adapter/probe/ca_directories.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "internal/adapter/probe/chain_maker_test.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe {
namespace {

using testing::FakeFiles;

TEST(HashedName, OnlyOpenSSLLookupNames) {
  struct Case {
    std::string path;
    bool want;
  };
  // The refused names each break one part of the pattern: upper-case digits, a letter or nothing
  // after the full stop, seven or nine digits before it, or no full stop at all.
  const Case cases[] = {
      {"9d66eef0.0", true},          {"/etc/ssl/certs/9d66eef0.10", true},
      {"C:\\certs\\9d66eef0.1", true}, {"9D66EEF0.0", false},
      {"9d66eef0.r0", false},        {"9d66eef0.", false},
      {"9d66eef.0", false},          {"9d66eef01.0", false},
      {"9d66eef0", false},           {"/etc/ssl/certs/ca-certificates.crt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HashedName(c.path), c.want) << c.path;
}

TEST(ReadDirectory, AppendsKeptFilesUnderTheCeilings) {
  FakeFiles fs;
  fs.files = {{"/d/a.0", "AA"}, {"/d/b", "BBB"}, {"/d/c.0", "C"}};
  auto keepDotZero = [](std::string_view p) { return p.ends_with(".0"); };
  auto every = [](std::string_view) { return true; };
  // Each reading starts from the anchor "x", so the results also show that what was passed in
  // stays in front.
  auto read = [&](std::size_t entries, std::size_t bytes, const FileFilter& keep) {
    auto got = ReadDirectory(fs.Source(), fs.Files(), "/d", CADirectories{{}, entries, bytes}, keep, "x");
    return got ? *got : "error: " + got.error().Message();
  };
  EXPECT_EQ(read(3, 100, keepDotZero), "x\nAA\nC");
  EXPECT_EQ(read(3, 100, every), "x\nAA\nBBB\nC");
  // The entry ceiling counts every entry, kept or not.
  EXPECT_EQ(read(2, 100, keepDotZero), "error: it holds more than this program reads");
  // Exactly the byte ceiling is read; one byte more is not.
  EXPECT_EQ(read(3, 10, every), "x\nAA\nBBB\nC");
  // After /d/b the anchors hold 8 bytes; "C" and its line feed would make 10, which passes a
  // ceiling of 10 but not one of 9.
  EXPECT_EQ(read(3, 9, every), "error: it holds more than this program reads");
  // A missing directory gives the anchors back unchanged, not an error.
  auto missing = ReadDirectory(fs.Source(), fs.Files(), "/none", CADirectories{{}, 3, 100}, every, "x");
  EXPECT_EQ(missing.value_or("error"), "x");
}

TEST(ReadDirectory, FilesGoneMeanwhilePassAndOtherFailuresStop) {
  FakeFiles fs;
  fs.files = {{"/d/a.0", "A"}, {"/d/b.0", "B"}};
  // Lists /d/gone.0, which the source does not have, as when a file is removed between listing and
  // reading.
  auto listed = [&](const std::string&) -> base::Result<std::vector<std::string>> {
    return std::vector<std::string>{"/d/a.0", "/d/gone.0", "/d/b.0"};
  };
  auto every = [](std::string_view) { return true; };
  EXPECT_EQ(ReadDirectory(fs.Source(), listed, "/d", LinuxCADirectories(), every, "").value_or("error"),
            "\nA\nB");
  // Unlike a missing file, this one is there but cannot be read. The whole reading fails, and the
  // "A" already gathered is not returned.
  fs.failing["/d/b.0"] = base::Error::New("permission denied");
  auto failed = ReadDirectory(fs.Source(), listed, "/d", LinuxCADirectories(), every, "");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().Message(), "permission denied");
}

TEST(HashedAnchors, ReadsEveryDirectoryOrNamesTheOneThatFailed) {
  FakeFiles fs;
  fs.files = {{"/one/1111aaaa.0", "A"}, {"/one/bundle.pem", "X"}, {"/two/2222bbbb.0", "B"}};
  // The missing directory in the middle must not stop the reading before /two, and bundle.pem must
  // be left out because its name is not a hashed one.
  const CADirectories dirs{{"/one", "/missing", "/two"}, 10, 100};
  Hashed got = HashedAnchors(fs.Source(), fs.Files(), dirs);
  EXPECT_FALSE(got.err);
  EXPECT_EQ(got.anchors, "\nA\nB");

  // /one is still read without trouble, but its anchors are dropped: the result names /two and
  // holds no partial text.
  fs.failing["/two"] = base::Error::New("input/output error");
  got = HashedAnchors(fs.Source(), fs.Files(), dirs);
  EXPECT_EQ(got.anchors, "");
  EXPECT_EQ(got.failedDirectory, "/two");
  EXPECT_EQ(got.err.Message(), "input/output error");
}

TEST(ReadDirectory, TheLinuxCeilings) {
  std::vector<std::string> names;
  auto listed = [&](const std::string&) -> base::Result<std::vector<std::string>> { return names; };
  FakeFiles fs;
  // One name more than the entry ceiling of 4096. The eight padded hexadecimal digits make each a
  // hashed name, so the filter is not what refuses them; removing one below lands exactly on the
  // ceiling.
  for (int i = 0; i < 4097; ++i) names.push_back(fmt::format("/d/{:08x}.0", i));
  auto read = ReadDirectory(fs.Source(), listed, "/d", LinuxCADirectories(), HashedName, "");
  ASSERT_FALSE(read);
  EXPECT_TRUE(base::Is(read.error(), ErrDirectoryTooLarge));
  names.pop_back();
  // Every listed file is gone by the time it is read: nothing, no failure.
  EXPECT_EQ(ReadDirectory(fs.Source(), listed, "/d", LinuxCADirectories(), HashedName, "").value_or("error"), "");

  // The byte ceiling is checked as above with small numbers; copying 64 MiB
  // a dozen times would only make the test slow.
  EXPECT_EQ(LinuxCADirectories().ByteCeiling, 64u << 20);
}

TEST(WeighDirectories, ADirectoryThatClosesOrCannotBeReadLeavesTheRowOpen) {
  const testing::Chain3 made;
  // An unrelated root serves as the bundle, so the bundle alone cannot close the chain. The chain
  // holds the leaf and the intermediate, and its own root is found only in /two.
  const auto other = testing::Issue("Other Root", nullptr, {.ca = true});
  const core::trust::Chain chain{made.leaf.der(), made.intermediate.der()};
  const DirectorySentences say = LibcurlDirectorySentences("CURL_CA_BUNDLE", "curl");
  const CADirectories dirs{{"/one", "/two"}, 10, 1 << 20};
  auto weigh = [&](const FakeFiles& fs, std::optional<bool> trusts) {
    core::report::TrustStore row;
    row.TrustsPresentedChain = trusts;
    // Comparing with false holds only for a value that is set and false. Such a row gets the one
    // failure that WeighDirectories acts on.
    if (trusts == false) row.TrustFailure = core::report::TrustFailure::UnknownAuthority;
    row.TrustAnchorCount = 1;
    WeighDirectories(row, fs.Source(), fs.Files(), dirs, other.pem(), chain, testing::kInside, say);
    return row.TrustsPresentedChain ? (*row.TrustsPresentedChain ? "trusted" : "refused") : row.NotAssessed;
  };
  FakeFiles fs;
  // /one holds just the unrelated root again, so weighing has to go on to /two before the chain
  // closes.
  fs.files = {{"/one/a.pem", other.pem()}, {"/two/root.pem", made.root.pem()}};
  EXPECT_EQ(weigh(fs, false),
            "the file CURL_CA_BUNDLE names does not close this chain and a certificate in /two does - a curl built to read that directory as well trusts it, so what this one makes of the chain is undetermined");
  // A row that already trusts the chain is returned before any directory is read.
  EXPECT_EQ(weigh(fs, true), "trusted");
  // /one now fails first, so the row says so although /two would still close the chain.
  fs.failing["/one"] = base::Error::New("input/output error");
  EXPECT_EQ(weigh(fs, false),
            "the file CURL_CA_BUNDLE names does not close this chain and /one could not be read in full (input/output error), so whether a certificate there closes it is undetermined");
  fs.failing.clear();
  // With a.pem these make 12 entries in /one, over the ceiling of 10 set above.
  for (int i = 0; i < 11; ++i) fs.files[fmt::format("/one/{}.pem", i)] = "";
  EXPECT_EQ(weigh(fs, false),
            "the file CURL_CA_BUNDLE names does not close this chain and /one holds more than this program reads, so whether a certificate there closes it is undetermined");
  FakeFiles nothingThere;
  // Neither directory exists, so no anchors are added and the refusal stands.
  EXPECT_EQ(weigh(nothingThere, false), "refused");

  EXPECT_EQ(CADirectoriesOn("linux").Paths, LinuxCADirectories().Paths);
  EXPECT_TRUE(CADirectoriesOn("windows").Paths.empty());
}

}  // namespace
}  // namespace vantrel::adapter::probe
