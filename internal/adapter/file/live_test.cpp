/*
 * Checks the Linux operations against real files, folders, pipes and sockets made in a temporary
 * folder. The source tests mostly go through LiveGuarded, which joins LiveSource and LiveResolve,
 * so a failure may come from either of them; the listing, resolving and alias tests call the
 * functions directly. Expected paths are built from the same temporary folder as the input,
 * because its place is not known beforehand.
 */
#include "internal/adapter/file/live.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/temp_dir_for_test.hpp"

namespace vantrel::adapter::file {
namespace {

// A bound Unix socket at `path`, closed with the fixture.
class SocketFile {
 public:
  explicit SocketFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    // bind is what creates the socket file. A constructor has no return value, so success is kept
    // for the test to assert.
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~SocketFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = false;
};

Source LiveGuarded(std::int64_t limit) { return Guarded(LiveSource, LiveResolve, limit, nullptr); }

TEST(LiveSource, ReadsUnderTheCapAtAndOnePastTheLimit) {
  TempDir dir;
  std::string ten = dir.Write("ten", "0123456789");
  std::string eleven = dir.Write("eleven", "0123456789x");
  Source source = LiveGuarded(10);

  base::Result<StreamPtr> s = source(ten);
  ASSERT_TRUE(s.has_value()) << s.error().Message();
  base::Result<std::string> all = ReadAll(**s);
  ASSERT_TRUE(all.has_value()) << all.error().Message();
  EXPECT_EQ(*all, "0123456789");

  s = source(eleven);
  ASSERT_TRUE(s.has_value()) << s.error().Message();
  char buf[64];
  // The buffer is larger than the cap, so this single read meets the limit: the ten allowed bytes
  // and the error arrive together. The open succeeded, as size is judged only while reading.
  ReadResult r = (*s)->Read(buf);
  EXPECT_EQ(std::string(buf, r.count), "0123456789");
  ASSERT_NE(base::As<TooLarge>(r.err), nullptr);
  EXPECT_EQ(r.err.Message(),
            eleven +
                " is larger than the 10 bytes this may be read under, so it was not handed to a "
                "parser");
  EXPECT_NE(base::As<TooLarge>((*s)->Read(buf).err), nullptr);
  EXPECT_FALSE((*s)->Close());
}

TEST(LiveSource, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.At("folder"));
  ASSERT_EQ(::mkfifo(dir.At("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.At("fifo"), dir.At("link-to-fifo"));
  SocketFile sock(dir.At("sock"));
  ASSERT_TRUE(sock.ok());

  // The guard passes a path on as given, so the link is reported under its own name with the type
  // of the pipe it points to.
  struct Case {
    std::string path;
    std::string type;
  } cases[] = {
      {dir.At("folder"), "d---------"},
      {dir.At("fifo"), "p---------"},  // would block an open for ever
      {dir.At("link-to-fifo"), "p---------"},
      {dir.At("sock"), "S---------"},
      {"/dev/null", "Dc---------"},
  };
  for (const Case& c : cases) {
    base::Result<StreamPtr> got = LiveGuarded(10)(c.path);
    ASSERT_FALSE(got.has_value()) << c.path;
    const NotRegular* nr = base::As<NotRegular>(got.error());
    ASSERT_NE(nr, nullptr) << c.path;
    EXPECT_EQ(nr->Path, c.path);
    EXPECT_EQ(nr->IsDir(), c.type[0] == 'd');
    EXPECT_EQ(got.error().Message(),
              c.path + " is not a regular file (" + c.type +
                  "), and only a regular file is read, because reading anything else may "
                  "wait for ever");
  }
}

TEST(LiveSource, FollowsLocalLinksAndReportsAbsence) {
  TempDir dir;
  std::string target = dir.Write("target", "hello");
  std::filesystem::create_symlink(target, dir.At("link"));
  base::Result<StreamPtr> s = LiveGuarded(0)(dir.At("link"));
  ASSERT_TRUE(s.has_value()) << s.error().Message();
  EXPECT_EQ(ReadAll(**s).value_or("<error>"), "hello");

  // Absence covers both a missing last part and a missing folder above it. Each fails in
  // LiveResolve first, is let through, and fails again in LiveSource.
  for (std::string missing : {dir.At("nothing"), dir.At("nothing/below")}) {
    s = LiveGuarded(0)(missing);
    ASSERT_FALSE(s.has_value());
    EXPECT_TRUE(IsNotExist(s.error())) << s.error().Message();
  }
  // Not absence: a file used as a folder.
  s = LiveGuarded(0)(target + "/below");
  // This one stops in the resolver with ENOTDIR, so the guard wraps the error and the text is
  // searched for instead of compared.
  ASSERT_FALSE(s.has_value());
  EXPECT_FALSE(IsNotExist(s.error()));
  EXPECT_NE(s.error().Message().find("not a directory"), std::string::npos) << s.error().Message();
}

TEST(LiveSource, RefusesAZeroByteInsteadOfCuttingThePath) {
  TempDir dir;
  std::string real = dir.Write("real", "secret");
  // The explicit length of 6 keeps the leading zero byte, which a plain literal would lose. As a C
  // string the path ends at real, a file that exists, so without the check it would open.
  std::string cut = real + std::string("\0.json", 6);
  base::Result<StreamPtr> s = LiveSource(cut);
  ASSERT_FALSE(s.has_value());
  const PathError* pe = base::As<PathError>(s.error());
  ASSERT_NE(pe, nullptr);
  EXPECT_EQ(pe->Errno, EINVAL);
  EXPECT_FALSE(LiveResolve(cut).has_value());
}

TEST(LiveResolve, FollowsEveryLinkAlongThePath) {
  TempDir dir;
  std::filesystem::create_directory(dir.At("real"));
  dir.Write("real/f", "x");
  std::filesystem::create_directory_symlink(dir.At("real"), dir.At("alias"));
  base::Result<std::string> got = LiveResolve(dir.At("alias/f"));
  ASSERT_TRUE(got.has_value()) << got.error().Message();
  // canonical is applied to the expected path as well, since the temporary folder itself may lie
  // behind a link.
  EXPECT_EQ(*got, std::filesystem::canonical(dir.At("real/f")).string());

  // A link to itself fails with ELOOP. It must not look like absence, or the guard would let it
  // through to the open.
  std::filesystem::create_symlink(dir.At("loop"), dir.At("loop"));
  got = LiveResolve(dir.At("loop"));
  ASSERT_FALSE(got.has_value());
  EXPECT_FALSE(IsNotExist(got.error()));
}

TEST(LiveList, SplitsFoldersFromTheRestSortedByName) {
  TempDir dir;
  for (const char* d : {"b-dir", "a-dir"}) std::filesystem::create_directory(dir.At(d));
  for (const char* f : {"z.pem", "c.pem"}) dir.Write(f, "");
  std::filesystem::create_directory_symlink(dir.At("a-dir"), dir.At("link-dir"));

  // A trailing slash on the folder must not show up doubled in the results.
  base::Result<std::vector<std::string>> folders = LiveList(dir.path() + "/");
  ASSERT_TRUE(folders.has_value()) << folders.error().Message();
  EXPECT_EQ(*folders, (std::vector<std::string>{dir.At("a-dir"), dir.At("b-dir")}));

  base::Result<std::vector<std::string>> files = LiveFiles(dir.path());
  ASSERT_TRUE(files.has_value()) << files.error().Message();
  EXPECT_EQ(*files,
            (std::vector<std::string>{dir.At("c.pem"), dir.At("link-dir"), dir.At("z.pem")}));
}

TEST(LiveList, RefusesWhatIsNotAFolder) {
  TempDir dir;
  std::string f = dir.Write("file", "");
  base::Result<std::vector<std::string>> got = LiveFiles(f);
  ASSERT_FALSE(got.has_value());
  const NotRegular* nr = base::As<NotRegular>(got.error());
  ASSERT_NE(nr, nullptr);
  EXPECT_FALSE(nr->IsDir());
  EXPECT_EQ(got.error().Message(),
            f + " is not a directory (---------), so there is nothing in it to list");

  got = LiveList(dir.At("missing"));
  ASSERT_FALSE(got.has_value());
  EXPECT_TRUE(IsNotExist(got.error()));
}

TEST(LiveList, StopsPastTheEntryCeiling) {
  TempDir dir;
  // A failed ASSERT leaves only this lambda, not the test; the size check after the call then
  // catches a short fill.
  auto fill = [&](std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      int fd = ::open(fmt::format("{}/{:06}", dir.path(), i).c_str(),
                      O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      ::close(fd);
    }
  };
  fill(kMaxFolderEntries);
  base::Result<std::vector<std::string>> got = LiveFiles(dir.path());
  ASSERT_TRUE(got.has_value()) << got.error().Message();
  EXPECT_EQ(got->size(), kMaxFolderEntries);

  ::close(::open(dir.At("one-more").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
  // The extra file brings the count to 65537. LiveList fails although there is no folder among
  // them, because entries are counted before they are split by kind.
  got = LiveList(dir.path());
  ASSERT_FALSE(got.has_value());
  EXPECT_EQ(got.error().Message(),
            dir.path() + " holds more than 65536 entries, so it was not listed");
}

TEST(LiveAppAlias, NothingOnLinuxIsAnAlias) {
  TempDir dir;
  std::string f = dir.Write("python3", "");
  base::Result<std::string> got = LiveAppAlias(f);
  ASSERT_FALSE(got.has_value());
  EXPECT_TRUE(base::Is(got.error(), ErrNotAnAppAlias));
  EXPECT_EQ(got.error().Message(),
            "not an app execution alias in the shape this program was measured on");

  // A missing path has to fail as missing, so the lookup must run before the fixed answer.
  got = LiveAppAlias(dir.At("missing"));
  ASSERT_FALSE(got.has_value());
  EXPECT_TRUE(IsNotExist(got.error()));
}

}  // namespace
}  // namespace vantrel::adapter::file
