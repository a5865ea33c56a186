/*
 * Checks the confinement from inside: Confined forks a child that confines itself, runs one probe
 * there and brings the probe's exit code back, 0 meaning as expected. Probes are plain function
 * pointers and cannot capture, so what they need from before the fork travels in the file-level
 * variables that Confined fills. One table holds calls that must be refused, the other work that
 * must succeed. The last test checks the arithmetic of HardLimit and needs no child.
 */
#include "internal/adapter/pac/confine.hpp"

#include <fcntl.h>
#include <linux/io_uring.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "internal/adapter/pac/serve.hpp"

namespace vantrel::adapter::pac {
namespace {

// Set before the fork, so in the child it still names the test process, the target of the probes
// that reach for another process.
pid_t parent = 0;
// A folder of the test's own: were a call let through, it is all it touches.
std::string scratch;
std::string scratchFile;
// Read before the fork: inside a new user namespace without an id mapping, getuid and getgid give
// the overflow ids instead.
uid_t uid = 0;
gid_t gid = 0;

// Runs `probe` in a forked copy of this process after confining it; the
// copy's exit code is the probe's.
int Confined(int (*probe)()) {
  parent = ::getpid();
  uid = ::getuid();
  gid = ::getgid();
  char dir[] = "/tmp/pac-confine-XXXXXX";
  // mkdtemp fills in the X's in place, so dir has to be a writable array.
  scratch = ::mkdtemp(dir);
  scratchFile = scratch + "/file";
  ::close(::open(scratchFile.c_str(), O_WRONLY | O_CREAT, 0600));
  // Only the calling thread exists in the child, which meets Confine's need for a single thread
  // even if the test runner has more.
  const pid_t pid = ::fork();
  // _exit keeps the child from returning into the test runner or running its exit handlers. If
  // Confine gives an error, the probe is not run and the code is 100.
  if (pid == 0) ::_exit(Confine() ? 100 : probe());
  int status = 0;
  ::waitpid(pid, &status, 0);
  (void)::umount2(scratch.c_str(), MNT_DETACH);
  ::unlink((scratch + "/created").c_str());
  ::unlink(scratchFile.c_str());
  ::rmdir(scratch.c_str());
  // A child killed by a signal has no exit code; -1 equals no expected value, so its case fails.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when the call failed with `want`; otherwise the errno it gave (1 when
// it was let through).
int Refused(long rc, int want = EPERM) {
  if (rc != -1) return 1;
  // The errno counts too: a call that passed the filter and then failed with EACCES returns 13,
  // which fails the case.
  return errno == want ? 0 : errno;
}

// Each row gets a confined child of its own, so one probe leaves the next one's process untouched.
// The filter's default answer is EPERM, which Refused expects unless told otherwise;
// io_uring_setup has its own rule and answers ENOSYS.
TEST(PACConfine, RefusesEverythingAnEvaluationDoesNotMake) {
  const struct {
    const char* name;
    int (*probe)();
  } cases[] = {
      {"socket inet", [] { return Refused(::socket(AF_INET, SOCK_STREAM, 0)); }},
      {"socket unix", [] { return Refused(::socket(AF_UNIX, SOCK_STREAM, 0)); }},
      {"socket pair", [] {
         int fds[2];
         return Refused(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
       }},
      {"connect", [] {
         const sockaddr_un to{.sun_family = AF_UNIX, .sun_path = "/run/vantrel-none"};
         // Descriptor 0 need not be a socket: the filter answers before the kernel looks at it, so
         // EPERM comes rather than ENOTSOCK.
         return Refused(::connect(0, reinterpret_cast<const sockaddr*>(&to), sizeof to));
       }},
      {"open for reading", [] { return Refused(::open("/etc/passwd", O_RDONLY)); }},
      {"open for writing", [] { return Refused(::open((scratch + "/created").c_str(), O_WRONLY | O_CREAT, 0600)); }},
      {"openat2", [] { return Refused(::syscall(SYS_openat2, AT_FDCWD, "/etc/passwd", nullptr, 0)); }},
      {"io_uring", [] {
         io_uring_params params{};
         return Refused(::syscall(SYS_io_uring_setup, 8, &params), ENOSYS);
       }},
      {"remove", [] { return Refused(::unlink(scratchFile.c_str())); }},
      {"chmod", [] { return Refused(::chmod(scratchFile.c_str(), 0600)); }},
      {"chown", [] { return Refused(::chown(scratchFile.c_str(), uid, gid)); }},
      {"mount", [] { return Refused(::mount("none", scratch.c_str(), "tmpfs", 0, nullptr)); }},
      {"open_by_handle_at", [] {
         char handle[sizeof(file_handle) + 8]{};
         return Refused(::syscall(SYS_open_by_handle_at, AT_FDCWD, handle, O_RDONLY));
       }},
      {"fork", [] { return Refused(static_cast<long>(::fork())); }},
      {"clone into a namespace", [] { return Refused(::syscall(SYS_clone, CLONE_NEWUSER | SIGCHLD, 0, 0, 0, 0)); }},
      {"exec", [] {
         char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
         return Refused(::execv("/bin/true", argv));
       }},
      {"ptrace", [] {
         const long rc = ::ptrace(PTRACE_ATTACH, parent, nullptr, nullptr);
         if (rc == 0) ::ptrace(PTRACE_DETACH, parent, nullptr, nullptr);
         return Refused(rc);
       }},
      {"read another's memory", [] {
         char byte = 0;
         iovec local{&byte, 1}, remote{&byte, 1};
         return Refused(::process_vm_readv(parent, &local, 1, &remote, 1, 0));
       }},
      {"pidfd_open", [] { return Refused(::syscall(SYS_pidfd_open, parent, 0)); }},
      {"pidfd_getfd", [] { return Refused(::syscall(SYS_pidfd_getfd, 0, 1, 0)); }},
      {"signal another", [] { return Refused(::kill(parent, 0)); }},
      {"another's limits", [] {
         rlimit lim{};
         // With no new limit given this only reads, yet it is refused, because the filter allows
         // prlimit64 for pid 0 alone.
         return Refused(::prlimit(parent, RLIMIT_NOFILE, nullptr, &lim));
       }},
      {"unshare", [] { return Refused(::unshare(CLONE_NEWNS)); }},
      {"dup", [] { return Refused(::dup(0)); }},
      {"bpf", [] { return Refused(::syscall(SYS_bpf, 0, nullptr, 0)); }},
      {"keyctl", [] { return Refused(::syscall(SYS_keyctl, 0, 0, 0, 0, 0)); }},
      {"userfaultfd", [] { return Refused(::syscall(SYS_userfaultfd, 0)); }},
      {"swapon", [] { return Refused(::syscall(SYS_swapon, nullptr, 0)); }},
  };
  for (const auto& c : cases) EXPECT_EQ(Confined(c.probe), 0) << c.name;
}

// Guards against a filter that is too tight: a rule missing from the allowed list shows up here
// under the row's name.
TEST(PACConfine, LetsAnEvaluationDoItsWork) {
  const struct {
    const char* name;
    int (*probe)();
  } cases[] = {
      {"start a thread", [] {
         // Starts at 1 and only the thread clears it; join orders that write before the return.
         int ran = 1;
         std::thread([&ran] { ran = 0; }).join();
         return ran;
       }},
      {"map memory", [] {
         void* p = ::mmap(nullptr, 1 << 24, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         return p == MAP_FAILED || ::munmap(p, 1 << 24) != 0 ? 1 : 0;
       }},
      {"sleep", [] { return ::usleep(1000) == 0 ? 0 : 1; }},
      {"its own limits", [] {
         // 1 GiB as both soft and hard limit. glibc makes setrlimit a prlimit64 call with pid 0,
         // the form the filter lets through.
         const rlimit lim{1 << 30, 1 << 30};
         return ::setrlimit(RLIMIT_DATA, &lim) == 0 ? 0 : 1;
       }},
      {"signal itself", [] { return ::kill(::getpid(), 0) == 0 ? 0 : 1; }},
  };
  for (const auto& c : cases) EXPECT_EQ(Confined(c.probe), 0) << c.name;
}

// UINT64_MAX / 4 is the largest ceiling that can be multiplied by four, giving UINT64_MAX - 3. One
// more would wrap to 0, so the result stays at the maximum instead.
TEST(PACConfine, HardLimitIsFourCeilingsAtMost) {
  EXPECT_EQ(HardLimit(64ull << 20), 256ull << 20);
  EXPECT_EQ(HardLimit(UINT64_MAX / 4), UINT64_MAX / 4 * 4);
  EXPECT_EQ(HardLimit(UINT64_MAX / 4 + 1), UINT64_MAX);
}

}  // namespace
}  // namespace vantrel::adapter::pac
