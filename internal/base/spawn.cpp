#include "internal/base/spawn.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "internal/base/errno_text.hpp"
#include "internal/base/process_tree.hpp"

extern char** environ;

namespace vantrel::base {
namespace {

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Every descriptor handed to the child lies above the standard ones, so
// that moving them onto 0, 1 and 2 never overwrites another of them.
int lifted(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int e = errno;
  ::close(fd);
  errno = e;
  return moved;
}

bool makePipe(std::array<int, 2>& ends) {
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return false;
  for (int& end : ends) end = lifted(end);
  return ends[0] >= 0 && ends[1] >= 0;
}

std::uint64_t inodeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

// What the child needs, built before the fork: after it only
// async-signal-safe calls are allowed.
struct Prepared {
  std::vector<std::string> argvText;
  std::vector<std::string> envText;
  std::vector<char*> argv;
  std::vector<char*> envp;
};

Prepared prepare(const SpawnRequest& request) {
  Prepared p;
  p.argvText.push_back(request.executable);
  p.argvText.insert(p.argvText.end(), request.arguments.begin(), request.arguments.end());
  if (request.environment) {
    p.envText = *request.environment;
  } else {
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) p.envText.emplace_back(*e);
  }
  for (std::string& s : p.argvText) p.argv.push_back(s.data());
  p.argv.push_back(nullptr);
  for (std::string& s : p.envText) p.envp.push_back(s.data());
  p.envp.push_back(nullptr);
  return p;
}

[[noreturn]] void reportAndLeave(int report, int failure) {
  [[maybe_unused]] ssize_t w = ::write(report, &failure, sizeof failure);
  ::_exit(127);
}

// The child between fork and exec. On failure it writes errno to the
// report pipe and leaves with 127.
[[noreturn]] void becomeChild(const Prepared& p, pid_t parent, int in, int out, int err,
                              int report) {
  auto fail = [&](int e) { reportAndLeave(report, e); };
  // Dies with the thread that spawned it; a parent already gone is caught
  // by the getppid check, since the signal was armed too late for it.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail(errno);
  if (::getppid() != parent) ::_exit(127);
  if (::setpgid(0, 0) != 0) fail(errno);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  // glibc keeps the signals it reserves for itself (32 and 33) as they are.
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) fail(errno);
  if (::dup2(report, 3) < 0 || ::fcntl(3, F_SETFD, FD_CLOEXEC) != 0) fail(errno);
  report = 3;
  if (::syscall(SYS_close_range, 4U, ~0U, 0U) != 0) fail(errno);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(p.argv[0], p.argv.data(), p.envp.data());
  reportAndLeave(report, errno);
}

}  // namespace

Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      pidfd_(std::exchange(other.pidfd_, -1)),
      in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)),
      err_(std::exchange(other.err_, -1)),
      born_(other.born_),
      pipes_(std::move(other.pipes_)),
      code_(other.code_) {}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    Child gone(std::move(*this));
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
    in_ = std::exchange(other.in_, -1);
    out_ = std::exchange(other.out_, -1);
    err_ = std::exchange(other.err_, -1);
    born_ = other.born_;
    pipes_ = std::move(other.pipes_);
    code_ = other.code_;
  }
  return *this;
}

Child::~Child() {
  if (pid_ > 0 && !code_) {
    ::killpg(pid_, SIGKILL);
    if (pidfd_ >= 0) PidfdKill(pidfd_);
    Wait();
  }
  closeAll();
}

void Child::closeAll() {
  closeFd(pidfd_);
  closeFd(in_);
  closeFd(out_);
  closeFd(err_);
}

void Child::CloseStdin() { closeFd(in_); }
void Child::CloseStdout() { closeFd(out_); }
void Child::CloseStderr() { closeFd(err_); }

void Child::EndTree() {
  if (pid_ <= 0) return;
  EndProcessTree(TreeRoot{pid_, born_, code_ ? -1 : pidfd_, pipes_});
}

int Child::Wait() {
  if (code_) return *code_;
  int status = 0;
  pid_t got;
  do {
    got = ::waitpid(pid_, &status, 0);
  } while (got < 0 && errno == EINTR);
  code_ = got == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return *code_;
}

Result<Child> Spawn(const SpawnRequest& request) {
  const Prepared prepared = prepare(request);
  auto failed = [&](int e) {
    return Fail(Error::Typed(fmt::format("could not start {}: {}", request.executable, ErrnoText(e)),
                             StartFault{e}));
  };

  std::array<int, 2> in{-1, -1}, out{-1, -1}, err{-1, -1}, report{-1, -1};
  auto closeEnds = [&] {
    for (auto* ends : {&in, &out, &err, &report}) {
      closeFd((*ends)[0]);
      closeFd((*ends)[1]);
    }
  };
  bool made = makePipe(out) && makePipe(err) && makePipe(report);
  if (made && request.stdin_pipe) {
    made = makePipe(in);
  } else if (made) {
    in[0] = lifted(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    made = in[0] >= 0;
  }
  if (!made) {
    const int e = errno;
    closeEnds();
    return failed(e);
  }

  // No handler of ours may run in the child before its dispositions are
  // reset, so every signal stays blocked across the fork.
  sigset_t all, old;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &old);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) becomeChild(prepared, parent, in[0], out[1], err[1], report[1]);
  const int forkErrno = errno;
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (pid < 0) {
    closeEnds();
    return failed(forkErrno);
  }

  Child child;
  child.pid_ = pid;
  closeFd(in[0]);
  closeFd(out[1]);
  closeFd(err[1]);
  closeFd(report[1]);
  child.in_ = std::exchange(in[1], -1);
  child.out_ = std::exchange(out[0], -1);
  child.err_ = std::exchange(err[0], -1);
  child.pidfd_ = PidfdOpen(pid);
  const int pidfdErrno = errno;
  if (auto stat = ReadProcessStat(pid)) child.born_ = stat->born;
  for (int fd : {child.in_, child.out_, child.err_}) {
    if (fd >= 0) child.pipes_.push_back(inodeOf(fd));
  }

  // The report pipe closes on exec; bytes on it are the errno of a failure.
  int childErrno = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &childErrno, sizeof childErrno);
  } while (n < 0 && errno == EINTR);
  closeFd(report[0]);
  if (n == static_cast<ssize_t>(sizeof childErrno)) {
    child.Wait();
    return failed(childErrno);
  }
  // Without a pidfd nobody could poll for the exit: give up on this child
  // (its destructor kills and reaps it).
  if (child.pidfd_ < 0) return failed(pidfdErrno);
  return child;
}

}  // namespace vantrel::base
