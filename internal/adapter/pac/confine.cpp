#include "internal/adapter/pac/confine.hpp"

#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "internal/base/errno_text.hpp"

namespace vantrel::adapter::pac {
namespace {

using Filter = std::unique_ptr<void, void (*)(scmp_filter_ctx)>;

// What glibc asks of clone for a thread; anything more (a new process, a
// namespace, a traced child) is not a thread.
constexpr scmp_datum_t kThreadFlags = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD |
                                      CLONE_SYSVSEM | CLONE_SETTLS | CLONE_PARENT_SETTID |
                                      CLONE_CHILD_CLEARTID;

struct Rule {
  int syscall;
  std::vector<scmp_arg_cmp> args;
  std::uint32_t action = SCMP_ACT_ALLOW;
};

// Every call an evaluation makes, found by tracing real ones with and
// without lookups through the parent; the filter refuses everything else.
// No call opens, makes or duplicates a descriptor, so reads and writes can
// only reach the pipes the child was started with.
std::vector<Rule> Allowed() {
  std::vector<Rule> rules;
  for (int nr : {
           SCMP_SYS(read), SCMP_SYS(write), SCMP_SYS(close), SCMP_SYS(lseek), SCMP_SYS(fstat),
           SCMP_SYS(newfstatat), SCMP_SYS(statx),
           // memory
           SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(mprotect),
           SCMP_SYS(madvise),
           // threads, their waits, and signals as glibc sets them up for threads
           SCMP_SYS(futex), SCMP_SYS(rseq), SCMP_SYS(set_robust_list), SCMP_SYS(rt_sigprocmask),
           SCMP_SYS(rt_sigaction),
           SCMP_SYS(rt_sigreturn), SCMP_SYS(sched_yield), SCMP_SYS(getpid), SCMP_SYS(gettid),
           // clocks and sleeps
           SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday),
           SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep),
           // limits of its own, and leaving
           SCMP_SYS(getrusage), SCMP_SYS(exit), SCMP_SYS(exit_group),
       }) {
    rules.push_back({nr, {}});
  }
  // Nothing but thread flags, and CLONE_THREAD among them.
  rules.push_back({SCMP_SYS(clone), {SCMP_A0(SCMP_CMP_MASKED_EQ, ~kThreadFlags | CLONE_THREAD, CLONE_THREAD)}});
  // clone3 hides its flags in memory the filter cannot read; answered as
  // missing, glibc falls back to clone.
  rules.push_back({SCMP_SYS(clone3), {}, SCMP_ACT_ERRNO(ENOSYS)});
  // Its own limits only (pid 0 is the caller).
  rules.push_back({SCMP_SYS(prlimit64), {SCMP_A0(SCMP_CMP_EQ, 0)}});
  // Signals to itself only, as abort sends them.
  const auto self = static_cast<scmp_datum_t>(::getpid());
  rules.push_back({SCMP_SYS(kill), {SCMP_A0(SCMP_CMP_EQ, self)}});
  rules.push_back({SCMP_SYS(tgkill), {SCMP_A0(SCMP_CMP_EQ, self)}});
  // io_uring runs its operations where no filter sees them; refused by
  // name so that no change of the default could ever let it in.
  for (int nr : {SCMP_SYS(io_uring_setup), SCMP_SYS(io_uring_enter), SCMP_SYS(io_uring_register)}) {
    rules.push_back({nr, {}, SCMP_ACT_ERRNO(ENOSYS)});
  }
  return rules;
}

base::Error FilterError(const char* what, int rc) { return base::Errorf("{}: {}", what, base::ErrnoText(-rc)); }

base::Error InstallFilter() {
  Filter filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), seccomp_release);
  if (!filter) return base::Error::New("the system-call filter could not be made");
  for (const Rule& r : Allowed()) {
    const int rc = seccomp_rule_add_array(filter.get(), r.action, r.syscall, static_cast<unsigned>(r.args.size()),
                                          r.args.data());
    if (rc != 0) return FilterError("a rule of the system-call filter was refused", rc);
  }
  if (const int rc = seccomp_load(filter.get()); rc != 0) {
    return FilterError("the system-call filter could not be loaded", rc);
  }
  return {};
}

base::Error Errno(const char* what) { return base::Errorf("{}: {}", what, base::ErrnoText(errno)); }

}  // namespace

base::Error Confine() {
  // The local zone is read now: no file can be opened once the filter is in.
  ::tzset();
  if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) return Errno("the process could not be made undumpable");
  // A user namespace of its own, as root too, so it holds no capability of
  // the machine's; its network namespace holds only a loopback that is down.
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
    return Errno("a user and network namespace of its own could not be made");
  }
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return Errno("no_new_privs could not be set");
  return InstallFilter();
}

}  // namespace vantrel::adapter::pac
