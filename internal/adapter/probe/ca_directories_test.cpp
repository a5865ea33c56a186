#include "internal/adapter/probe/ca_directories.hpp"

#include <gtest/gtest.h>

#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe {
namespace {

using testing::FakeFiles;

TEST(HashedName, OnlyOpenSSLLookupNames) {
  struct Case {
    std::string path;
    bool want;
  };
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
  EXPECT_EQ(read(3, 9, every), "error: it holds more than this program reads");
  auto missing = ReadDirectory(fs.Source(), fs.Files(), "/none", CADirectories{{}, 3, 100}, every, "x");
  EXPECT_EQ(missing.value_or("error"), "x");
}

TEST(ReadDirectory, FilesGoneMeanwhilePassAndOtherFailuresStop) {
  FakeFiles fs;
  fs.files = {{"/d/a.0", "A"}, {"/d/b.0", "B"}};
  auto listed = [&](const std::string&) -> base::Result<std::vector<std::string>> {
    return std::vector<std::string>{"/d/a.0", "/d/gone.0", "/d/b.0"};
  };
  auto every = [](std::string_view) { return true; };
  EXPECT_EQ(ReadDirectory(fs.Source(), listed, "/d", LinuxCADirectories(), every, "").value_or("error"),
            "\nA\nB");
  fs.failing["/d/b.0"] = base::Error::New("permission denied");
  auto failed = ReadDirectory(fs.Source(), listed, "/d", LinuxCADirectories(), every, "");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().Message(), "permission denied");
}

TEST(HashedAnchors, ReadsEveryDirectoryOrNamesTheOneThatFailed) {
  FakeFiles fs;
  fs.files = {{"/one/1111aaaa.0", "A"}, {"/one/bundle.pem", "X"}, {"/two/2222bbbb.0", "B"}};
  const CADirectories dirs{{"/one", "/missing", "/two"}, 10, 100};
  Hashed got = HashedAnchors(fs.Source(), fs.Files(), dirs);
  EXPECT_FALSE(got.err);
  EXPECT_EQ(got.anchors, "\nA\nB");

  fs.failing["/two"] = base::Error::New("input/output error");
  got = HashedAnchors(fs.Source(), fs.Files(), dirs);
  EXPECT_EQ(got.anchors, "");
  EXPECT_EQ(got.failedDirectory, "/two");
  EXPECT_EQ(got.err.Message(), "input/output error");
}

}  // namespace
}  // namespace vantrel::adapter::probe
