/*
 * Pins the mode text for each file type, the wording of a failed system call, and when an error
 * counts as a missing path.
 */
#include "internal/adapter/file/errors.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

namespace vantrel::adapter::file {
namespace {

TEST(ModeTypeText, OneLetterPerTypeThenNineDashes) {
  // The permission bits differ from row to row and must not show. The value 0170000 sets the whole
  // type mask, which matches no known type.
  struct Case {
    mode_t mode;
    const char* text;
  } cases[] = {
      {S_IFREG | 0644, "---------"},   {S_IFDIR | 0755, "d---------"},
      {S_IFLNK | 0777, "L---------"},  {S_IFBLK | 0660, "D---------"},
      {S_IFCHR | 0620, "Dc---------"}, {S_IFIFO | 0600, "p---------"},
      {S_IFSOCK | 0755, "S---------"}, {0170000, "?---------"},
  };
  for (const Case& c : cases) EXPECT_EQ(ModeTypeText(c.mode), c.text) << std::oct << c.mode;
}

TEST(PathError, ReadsLikeTheSystemCall) {
  EXPECT_EQ((PathError{"open", "/x", ENOENT}.AsError().Message()),
            "open /x: no such file or directory");
  EXPECT_EQ((PathError{"write", "/t", ENOSPC}.AsError().Message()),
            "write /t: no space left on device");
  // The wrapper's own text does not mention the cause, so the payload must be found beneath it.
  EXPECT_TRUE(
      IsNotExist(base::Wrapf(PathError{"stat", "/x", ENOENT}.AsError(), "reading: {}", "cause")));
  EXPECT_FALSE(IsNotExist((PathError{"stat", "/x", ENOTDIR}.AsError())));
  // The same words without the payload do not count.
  EXPECT_FALSE(IsNotExist(base::Error::New("stat /x: no such file or directory")));
}

}  // namespace
}  // namespace vantrel::adapter::file
