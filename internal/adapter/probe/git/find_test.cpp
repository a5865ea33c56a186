/*
 * Checks the search for git installs on in-memory trees, with symbolic links given as a table.
 * Find's result is flattened to one line of text, so order, paths and flags are compared at once.
 * A recording source shows which paths are opened at all, and SelectedBy is tried on installs
 * built by hand.
 */
#include <gtest/gtest.h>

#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/git/install.hpp"

namespace vantrel::adapter::probe::git {
namespace {

using probe::testing::FakeFiles;

// An ELF header for x86-64, enough for the machine to be read.
std::string ElfX64() {
  // All bytes start as zero, so only those that matter are set: the magic, the 64-bit class,
  // little-endian order and the low byte of the machine number. The literal is split because the E
  // of ELF would otherwise be read as part of the hex escape.
  std::string header(64, '\0');
  header.replace(0, 4, "\x7F" "ELF");
  header[4] = 2;
  header[5] = 1;
  header[18] = 62;
  return header;
}

// A path not in the table resolves to itself, as one without links would.
file::Resolve Links(std::map<std::string, std::string> links) {
  return [links = std::move(links)](const std::string& path) -> base::Result<std::string> {
    auto it = links.find(path);
    return it == links.end() ? path : it->second;
  };
}

// Joins the installs with "; ", so an empty list gives an empty string.
std::string Shown(const std::vector<Install>& installs) {
  std::string out;
  for (const Install& i : installs) {
    out += fmt::format("{}{} on_path={} root={} config={} arch={}", out.empty() ? "" : "; ", i.Instance, i.OnPath, i.Root,
                       i.SystemConfig, i.Architecture);
  }
  return out;
}

TEST(GitFind, PathFirstThenTheTablePlacesNotYetClaimed) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> pathDirs;
    std::string want;
  };
  // In the third case /opt/etc/gitconfig also exists, two levels up, and must lose to the nearer
  // file; /usr/local/etc/gitconfig is claimed by no one and becomes an install of its own. In the
  // second, /etc/gitconfig is claimed and must not appear twice.
  const std::vector<Case> cases = {
      {"nothing", {}, {"/usr/bin"}, ""},
      {"git on PATH and its system file in the table",
       {{"/usr/bin/git", ElfX64()}, {"/etc/gitconfig", ""}},
       {"/usr/bin", "/bin"},
       "/usr/bin/git on_path=true root=/usr/bin config=/etc/gitconfig arch=x64"},
      {"an install's own etc, one level up",
       {{"/opt/git/bin/git", "#!"}, {"/opt/git/etc/gitconfig", ""}, {"/opt/etc/gitconfig", ""}, {"/usr/local/etc/gitconfig", ""}},
       {"/opt/git/bin"},
       "/opt/git/bin/git on_path=true root=/opt/git/bin config=/opt/git/etc/gitconfig arch=; "
       "/usr/local on_path=false root=/usr/local config=/usr/local/etc/gitconfig arch="},
      {"two levels up", {{"/opt/git/mingw64/bin/git", "x"}, {"/opt/git/etc/gitconfig", ""}}, {"/opt/git/mingw64/bin"},
       "/opt/git/mingw64/bin/git on_path=true root=/opt/git/mingw64/bin config=/opt/git/etc/gitconfig arch="},
      {"a file alone", {{"/etc/gitconfig", ""}}, {"/usr/bin"}, "/ on_path=false root=/ config=/etc/gitconfig arch="},
      {"an empty git is no git", {{"/usr/bin/git", ""}}, {"/usr/bin"}, ""},
  };
  for (const Case& c : cases) {
    FakeFiles fake;
    fake.files = c.files;
    // /bin/git resolves to /usr/bin/git, and the case with both folders on PATH expects one
    // install.
    EXPECT_EQ(Shown(Find(fake.Source(), Links({{"/bin/git", "/usr/bin/git"}}), SystemConfigs(), c.pathDirs)), c.want) << c.name;
  }
}

TEST(GitFind, WindowsPlacesAreNeverOpenedHere) {
  // Every open is recorded and fails as missing, and PATH is empty, so the list holds just the
  // candidates that were tried.
  std::vector<std::string> opened;
  const file::Source source = [&](const std::string& path) -> base::Result<file::StreamPtr> {
    opened.push_back(path);
    return base::Fail(file::PathError{"open", path, ENOENT}.AsError());
  };
  EXPECT_TRUE(Find(source, Links({}), SystemConfigs(), {}).empty());
  EXPECT_EQ(opened, (std::vector<std::string>{"/etc/gitconfig", "/usr/local/etc/gitconfig", "/opt/homebrew/etc/gitconfig"}));
}

TEST(GitFind, SelectedBy) {
  const Install onPath{"/usr/bin/git", true, "/usr/bin", "", "x64"};
  const Install byFile{"/usr/local", false, "/usr/local", "/usr/local/etc/gitconfig", ""};
  EXPECT_EQ(SelectedBy(onPath, {}), std::vector<std::string>{"PATH"});
  EXPECT_EQ(SelectedBy(byFile, {"/usr/bin"}), std::vector<std::string>{});
  // The doubled and trailing slashes are cleaned away, which puts the folder below /usr/local.
  EXPECT_EQ(SelectedBy(byFile, {"/usr/bin", "/usr/local//bin/"}), std::vector<std::string>{"PATH"});
  // /usr/localbin only shares its first letters with the root.
  EXPECT_EQ(SelectedBy(byFile, {"/usr/localbin"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantrel::adapter::probe::git
