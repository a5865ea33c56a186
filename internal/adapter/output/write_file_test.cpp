/*
 * Checks what a report write leaves on disk, both when it succeeds and when it is refused or fails
 * halfway. Each test works in a temporary folder, calls WriteFile, then compares the error text,
 * the bytes at the final name and, mostly through Others, the names left in the folder. Failures
 * that need a full disk, a mount point or a replaced /dev are staged by InMountNamespace in a
 * forked child, whose mounts the rest of the system does not see. The child reports back as text
 * and an exit code, since an expectation that failed there would be recorded only in its own copy
 * of memory.
 */
#include "internal/adapter/output/write_file.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "internal/adapter/file/temp_dir_for_test.hpp"

namespace vantrel::adapter::output {
namespace {

using file::Slurp;
using file::TempDir;

// Names in the folder other than `keep`: a temporary file left behind shows
// up here.
std::vector<std::string> Others(const std::string& dir, std::initializer_list<std::string> keep) {
  std::vector<std::string> out;
  // Only this one level is listed; a file inside a subfolder would not show up.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) out.push_back(name);
  }
  return out;
}

// The refusal expected for a device, named pipe or socket at `path`; `kind` appears twice in the
// sentence.
std::string Pipe(std::string_view kind, const std::string& path) {
  return fmt::format(
      "{} is a {} rather than a file, and a report is written under a temporary name and renamed "
      "into place, which "
      "cannot be done to a {}. Use - to send the report to standard output, or give a path to a "
      "file",
      path, kind, kind);
}

TEST(WriteFile, WritesANewReportPrivately) {
  TempDir dir;
  std::string path = dir.At("report.json");
  ASSERT_FALSE(WriteFile(path, "{\"ok\":true}\n"));
  EXPECT_EQ(Slurp(path), "{\"ok\":true}\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions, set-id and sticky bits included.
  // WriteFile sets the mode with fchmod, so the umask of the test run does not matter.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(Others(dir.path(), {"report.json"}).empty());
}

TEST(WriteFile, ReplacesAnOldReportWhole) {
  TempDir dir;
  // The old report is much longer than the new one: 3 bytes written in place without truncating
  // would leave 4997 old ones behind them.
  std::string path = dir.Write("report.md", std::string(5000, 'o'));
  ::chmod(path.c_str(), 0644);
  ASSERT_FALSE(WriteFile(path, "new"));
  EXPECT_EQ(Slurp(path), "new");
  EXPECT_TRUE(Others(dir.path(), {"report.md"}).empty());
}

TEST(WriteFile, WritesBesideARelativeName) {
  TempDir dir;
  std::filesystem::path before = std::filesystem::current_path();
  // The current folder is shared by the whole process, so it is put back before the first
  // assertion, which could otherwise leave the test early and strand later ones here.
  std::filesystem::current_path(dir.path());
  base::Error err = WriteFile("report.html", "<p>");
  std::filesystem::current_path(before);
  ASSERT_FALSE(err) << err.Message();
  EXPECT_EQ(Slurp(dir.At("report.html")), "<p>");
  EXPECT_TRUE(Others(dir.path(), {"report.html"}).empty());
}

TEST(WriteFile, ReplacesALinkAndLeavesItsTargetAlone) {
  TempDir dir;
  std::string target = dir.Write("target.json", "precious");
  std::filesystem::create_symlink(target, dir.At("link.json"));
  // stat follows this link and finds nothing, so the path counts as not there yet; the rename then
  // replaces the link and does not create `nowhere`.
  std::filesystem::create_symlink(dir.At("nowhere"), dir.At("dangling.json"));
  ASSERT_FALSE(WriteFile(dir.At("link.json"), "report"));
  ASSERT_FALSE(WriteFile(dir.At("dangling.json"), "report"));
  for (const char* name : {"link.json", "dangling.json"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(dir.At(name))) << name;
    EXPECT_EQ(Slurp(dir.At(name)), "report");
  }
  EXPECT_EQ(Slurp(target), "precious");
  EXPECT_FALSE(std::filesystem::exists(dir.At("nowhere")));
}

TEST(WriteFile, RefusesWhatCannotBeRenamedIntoPlace) {
  TempDir dir;
  std::filesystem::create_directory(dir.At("folder"));
  ASSERT_EQ(::mkfifo(dir.At("fifo").c_str(), 0600), 0);
  // WriteFile's check follows links, so these two are refused for what they lead to, but the
  // message names the link as it was given.
  std::filesystem::create_symlink(dir.At("fifo"), dir.At("link-to-fifo"));
  std::filesystem::create_symlink(dir.At("folder"), dir.At("link-to-folder"));
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The address starts zeroed and the last byte is never copied over, so the path stays
  // terminated.
  std::strncpy(addr.sun_path, dir.At("sock").c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  const std::string folder_sentence =
      " is a directory rather than a file, so there is no name to write the report under. Give a "
      "path including a "
      "file name, or use - to send the report to standard output";
  struct Case {
    std::string path;
    std::string want;
  } cases[] = {
      {dir.At("folder"), dir.At("folder") + folder_sentence},
      {dir.At("link-to-folder"), dir.At("link-to-folder") + folder_sentence},
      {"/dev/null",
       "/dev/null is a device rather than a file, and a report is written under a temporary name "
       "and "
       "renamed into place, which cannot be done to a device. Use - to send the report to standard "
       "output, or give a path to a file"},
      {dir.At("fifo"), Pipe("named pipe", dir.At("fifo"))},
      {dir.At("link-to-fifo"), Pipe("named pipe", dir.At("link-to-fifo"))},
      {dir.At("sock"), Pipe("socket", dir.At("sock"))},
  };
  for (const Case& c : cases) {
    base::Error err = WriteFile(c.path, "report");
    EXPECT_EQ(err.Message(), c.want);
  }
  ::close(sock);
  EXPECT_TRUE(
      Others(dir.path(), {"folder", "fifo", "link-to-fifo", "link-to-folder", "sock"}).empty());
  // A folder given as the path must not receive a temporary file inside it either, which the
  // listing above would miss.
  EXPECT_TRUE(std::filesystem::is_empty(dir.At("folder")));
}

TEST(WriteFile, RefusesStandardOutputThatIsAPipe) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Text still buffered would otherwise be flushed into the pipe while it stands in for standard
  // output.
  std::fflush(stdout);
  int saved = ::dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ::dup2(fds[1], STDOUT_FILENO);
  // The result is only kept here and compared after standard output is back, so that a failure
  // message is not lost in the pipe. The link leads to a pipe, and the check on the kind of file
  // comes before the one on descriptors, hence the named pipe wording.
  base::Error err = WriteFile("/dev/stdout", "report");
  ::dup2(saved, STDOUT_FILENO);
  for (int fd : {saved, fds[0], fds[1]}) ::close(fd);
  EXPECT_EQ(err.Message(), Pipe("named pipe", "/dev/stdout"));
}

// The refusal expected for a name that stands for an open descriptor; it quotes the path as given,
// not the hop that was recognised.
std::string Descriptor(const std::string& path) {
  return path +
         " stands for an open descriptor of this process rather than a file, and a report is "
         "written under a temporary name and renamed into place, which cannot be done to a "
         "descriptor. Use - to send the report to standard output, or give a path to a file";
}

TEST(WriteFile, RefusesADescriptorHeldOpenOnARegularFile) {
  TempDir dir;
  std::string held = dir.Write("held.txt", "precious");
  int fd = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string n = std::to_string(fd);
  std::filesystem::create_symlink("/proc/self/fd/" + n, dir.At("link.json"));
  // A relative target counts from the folder of the link, so this takes two hops: to link.json,
  // then to the descriptor's name.
  std::filesystem::create_symlink("link.json", dir.At("relative-link.json"));
  // Here the folder is the link: fds/N shows itself as a descriptor only once its folder is
  // resolved.
  std::filesystem::create_symlink("/proc/self/fd", dir.At("fds"));
  // A number expected to be unused: with descriptor 5 held, the link points to /proc/self/fd/105.
  // Such a name is refused for the folder it lies in, whether or not the descriptor is open.
  std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(fd + 100),
                                  dir.At("closed.json"));
  for (const std::string& path :
       {"/dev/fd/" + n, "/proc/self/fd/" + n, fmt::format("/proc/{}/fd/{}", ::getpid(), n),
        dir.At("link.json"), dir.At("relative-link.json"), dir.At("fds/" + n),
        dir.At("closed.json")}) {
    EXPECT_EQ(WriteFile(path, "report").Message(), Descriptor(path));
  }
  ::close(fd);
  EXPECT_EQ(Slurp(held), "precious");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.At("link.json")));
  EXPECT_TRUE(
      Others(dir.path(), {"held.txt", "link.json", "relative-link.json", "fds", "closed.json"})
          .empty());
}

TEST(WriteFile, FailsToCreateBesideAMissingFolder) {
  TempDir dir;
  std::string path = dir.At("missing/report.json");
  base::Error err = WriteFile(path, "report");
  // The error gives a star in place of the random number, so the whole message can be compared.
  EXPECT_EQ(err.Message(), "creating a temporary file beside " + path + ": open " +
                               dir.At("missing") + "/.vantrel-report-*: no such file or directory");
}

TEST(WriteFile, FailedRenameLeavesNoTemporaryFile) {
  TempDir dir;
  // The folder takes the temporary file; the final name is too long for it.
  std::string path = dir.At(std::string(300, 'r'));
  // Looking at the overlong name fails as well, which the checks before creation let pass, so the
  // rename is the first step to report it.
  base::Error err = WriteFile(path, "report");
  ASSERT_TRUE(err);
  EXPECT_TRUE(err.Message().starts_with("moving the finished report to " + path + ": rename " +
                                        dir.path() + "/.vantrel-report-"))
      << err.Message();
  EXPECT_TRUE(err.Message().ends_with(": file name too long")) << err.Message();
  EXPECT_TRUE(Others(dir.path(), {}).empty());
}

// Runs `body` in a child with its own mount namespace; the child's exit code
// 0 passes, 77 skips, anything else fails with what it wrote.
void InMountNamespace(const std::function<std::string()>& body) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(out[0]);
    std::string msg;
    int code = 0;
    // A new namespace starts with the sharing settings of the old one; making every mount private
    // keeps the ones made by `body` from spreading back.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      msg = fmt::format("no private mount namespace here ({})", std::strerror(errno));
      code = 77;
    } else {
      // An empty text means success, one starting with "skip: " becomes 77, and any other becomes
      // 1. The child then leaves through _exit, which runs no destructors, so its copy of the
      // caller's TempDir does not clean up the folder the parent still uses.
      msg = body();
      code = msg.empty() ? 0 : msg.starts_with("skip: ") ? 77 : 1;
    }
    (void)!::write(out[1], msg.data(), msg.size());
    ::_exit(code);
  }
  ::close(out[1]);
  std::string msg;
  char buf[4096];
  // The end of input comes only when no write end is open, which is why the parent closed its own
  // first. Reading before waitpid keeps a child with a long message from blocking on a full pipe.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    msg.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "child died: " << status;
  // This returns from the helper only, so a test must do nothing after calling it that relies on
  // the body having run.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << msg;
  EXPECT_EQ(WEXITSTATUS(status), 0) << msg;
}

// Yields nothing when `ok` holds, so the results can be appended one after another and every
// problem is reported at once.
std::string Check(bool ok, std::string_view what) { return ok ? "" : std::string(what) + "\n"; }

TEST(WriteFile, FullDiskMidWriteKeepsTheOldReportAndNoTemporaryFile) {
  TempDir dir;
  InMountNamespace([&]() -> std::string {
    if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=16k") != 0) {
      return fmt::format("skip: cannot mount a small tmpfs ({})", std::strerror(errno));
    }
    const std::string path = dir.At("report.json");
    // The mount hides what the folder held before, so the old report has to be written after it.
    if (base::Error err = WriteFile(path, "old report"))
      return "old report not written: " + err.Message();
    // 262144 bytes against a disk of 16384: the file can be created, and the space runs out while
    // its bytes are being written.
    base::Error err = WriteFile(path, std::string(256 * 1024, 'n'));
    std::string problems;
    problems += Check(err.Message().starts_with("writing " + path + ": write " + dir.path() +
                                                "/.vantrel-report-") &&
                          err.Message().ends_with(": no space left on device"),
                      "unexpected error: " + err.Message());
    problems += Check(Slurp(path) == "old report", "the old report changed");
    problems +=
        Check(Others(dir.path(), {"report.json"}).empty(), "a temporary file stayed behind");
    return problems;
  });
}

TEST(WriteFile, RenameRefusedKeepsTheOldReportAndNoTemporaryFile) {
  TempDir dir;
  std::string path = dir.Write("report.json", "old report");
  std::string other = dir.Write("elsewhere", "bound");
  InMountNamespace([&]() -> std::string {
    // A mount point cannot be renamed over.
    if (::mount(other.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return fmt::format("skip: cannot bind-mount a file ({})", std::strerror(errno));
    }
    // The mount point looks like a regular file, so every step up to the rename succeeds.
    base::Error err = WriteFile(path, "new report");
    std::string problems;
    problems +=
        Check(err.Message().starts_with("moving the finished report to " + path + ": rename ") &&
                  err.Message().ends_with(": device or resource busy"),
              "unexpected error: " + err.Message());
    ::umount(path.c_str());
    // With the mount gone the path shows the original file again; before that it would have read
    // "bound".
    problems += Check(Slurp(path) == "old report", "the old report changed");
    problems += Check(Others(dir.path(), {"report.json", "elsewhere"}).empty(),
                      "a temporary file stayed behind");
    return problems;
  });
}

// Standard output on a regular file must not cost the system its /dev/stdout
// link; a private /dev stands in for the real one.
TEST(WriteFile, LeavesTheStandardOutputLinkInPlace) {
  TempDir dir;
  std::string held = dir.Write("out.txt", "precious");
  InMountNamespace([&]() -> std::string {
    if (::mount("tmpfs", "/dev", "tmpfs", 0, "size=64k") != 0)
      return fmt::format("skip: cannot mount a tmpfs over /dev ({})", std::strerror(errno));
    std::filesystem::create_symlink("/proc/self/fd/1", "/dev/stdout");
    // Nothing puts standard output back, as this runs in the child, which ends after the body.
    int fd = ::open(held.c_str(), O_WRONLY);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) return "cannot put the file on standard output";
    base::Error err = WriteFile("/dev/stdout", "report");
    std::string problems;
    // The link ends at a regular file, so the check on the kind of file passes and the refusal
    // comes from following the link to /proc/self/fd/1.
    problems += Check(err.Message() == Descriptor("/dev/stdout"), "unexpected: " + err.Message());
    problems += Check(std::filesystem::is_symlink("/dev/stdout"), "/dev/stdout was replaced");
    problems += Check(Others("/dev", {"stdout"}).empty(), "a temporary file stayed in /dev");
    problems += Check(Slurp(held) == "precious", "the file on standard output changed");
    return problems;
  });
}

}  // namespace
}  // namespace vantrel::adapter::output
