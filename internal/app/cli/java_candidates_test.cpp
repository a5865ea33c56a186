/*
 * Runs JavaCandidates over a real temporary tree with the live, guarded lister, so the result also
 * depends on how that lister sorts and filters entries. A second test pins the list of parents.
 */
#include "internal/app/cli/java_candidates.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/live.hpp"

namespace vantrel::app::cli {
namespace {

TEST(JavaCandidates, RealSubfoldersOfTheParentsThatExistHere) {
  char pattern[] = "/tmp/javacand.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path tmp = pattern;
  // Made before a-jre but expected after it, so the result cannot simply follow the order of
  // creation.
  std::filesystem::create_directories(tmp / "jvm/b-jdk");
  std::filesystem::create_directories(tmp / "jvm/a-jre");
  // The link and the plain file below must not appear among the candidates, although the link
  // leads to a real folder.
  std::filesystem::create_directory_symlink(tmp / "jvm/b-jdk", tmp / "jvm/c-link");
  std::ofstream(tmp / "jvm/.jinfo") << "x";
  std::filesystem::create_directories(tmp / "other/z");

  const adapter::file::List folders =
      adapter::file::GuardedList(adapter::file::LiveList, adapter::file::LiveResolve, {});
  const std::string jvm = (tmp / "jvm").string();
  // Only `jvm` and `other` yield anything: the others are a Windows path, a relative path, a
  // missing folder and a remote share.
  EXPECT_EQ(JavaCandidates({"C:\\Program Files\\Java", "jvm", jvm, (tmp / "missing").string(),
                            "//server/share/jvm", (tmp / "other").string()},
                           folders),
            (std::vector<std::string>{jvm + "/a-jre", jvm + "/a-jre/Contents/Home", jvm + "/b-jdk",
                                      jvm + "/b-jdk/Contents/Home", (tmp / "other/z").string(),
                                      (tmp / "other/z/Contents/Home").string()}));
  std::filesystem::remove_all(tmp);
}

TEST(JavaCandidates, TheParentsInOrder) {
  ASSERT_EQ(JavaParents().size(), 9u);
  EXPECT_EQ(JavaParents()[0], "C:\\Program Files\\Java");
  EXPECT_EQ(JavaParents()[7], "/usr/lib/jvm");
  EXPECT_EQ(JavaParents()[8], "/Library/Java/JavaVirtualMachines");
}

}  // namespace
}  // namespace vantrel::app::cli
