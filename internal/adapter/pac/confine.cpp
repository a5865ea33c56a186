#include "internal/adapter/pac/confine.hpp"

#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "internal/adapter/file/errors.hpp"

namespace vantrel::adapter::pac {
namespace {

using Filter = std::unique_ptr<void, void (*)(scmp_filter_ctx)>;

struct Rule {
  int syscall;
  unsigned arg_count = 0;
  scmp_arg_cmp arg{};
  int errno_value = EPERM;
};

// Every rule answers an error instead of running the call.
std::vector<Rule> Rules() {
  std::vector<Rule> rules;
  const auto deny = [&rules](int nr) { rules.push_back({nr}); };
  const auto deny_if = [&rules](int nr, scmp_arg_cmp cmp) { rules.push_back({nr, 1, cmp}); };
  for (int nr : {SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(execve), SCMP_SYS(execveat),
                 SCMP_SYS(fork), SCMP_SYS(vfork), SCMP_SYS(ptrace), SCMP_SYS(process_vm_readv),
                 SCMP_SYS(process_vm_writev), SCMP_SYS(unshare), SCMP_SYS(setns), SCMP_SYS(tkill),
                 SCMP_SYS(pidfd_send_signal), SCMP_SYS(creat), SCMP_SYS(rename), SCMP_SYS(renameat),
                 SCMP_SYS(renameat2), SCMP_SYS(unlink), SCMP_SYS(unlinkat), SCMP_SYS(rmdir),
                 SCMP_SYS(mkdir), SCMP_SYS(mkdirat), SCMP_SYS(link), SCMP_SYS(linkat),
                 SCMP_SYS(symlink), SCMP_SYS(symlinkat), SCMP_SYS(mknod), SCMP_SYS(mknodat),
                 SCMP_SYS(truncate)}) {
    deny(nr);
  }
  // Threads may still be made; new processes may not. clone3 hides its
  // flags in memory, so it is answered as missing and glibc falls back.
  deny_if(SCMP_SYS(clone), SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0));
  rules.push_back({SCMP_SYS(clone3), 0, {}, ENOSYS});
  // openat2 likewise hides its flags.
  rules.push_back({SCMP_SYS(openat2), 0, {}, ENOSYS});
  for (unsigned flag : {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC}) {
    deny_if(SCMP_SYS(open), SCMP_A1(SCMP_CMP_MASKED_EQ, flag, flag));
    deny_if(SCMP_SYS(openat), SCMP_A2(SCMP_CMP_MASKED_EQ, flag, flag));
  }
  // Signals only to this process itself.
  const auto self = static_cast<scmp_datum_t>(::getpid());
  for (int nr : {SCMP_SYS(kill), SCMP_SYS(tgkill), SCMP_SYS(rt_sigqueueinfo),
                 SCMP_SYS(rt_tgsigqueueinfo)}) {
    deny_if(nr, SCMP_A0(SCMP_CMP_NE, self));
  }
  return rules;
}

base::Error Failed(const char* what, int rc) {
  return base::Errorf("{}: {}", what, file::ErrnoText(-rc));
}

base::Error InstallFilter() {
  Filter filter(seccomp_init(SCMP_ACT_ALLOW), seccomp_release);
  if (!filter) return base::Error::New("the system-call filter could not be made");
  for (const Rule& r : Rules()) {
    const int rc = r.arg_count == 0
                       ? seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(r.errno_value), r.syscall, 0)
                       : seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(r.errno_value), r.syscall, 1, r.arg);
    if (rc != 0) return Failed("a rule of the system-call filter was refused", rc);
  }
  if (const int rc = seccomp_load(filter.get()); rc != 0) {
    return Failed("the system-call filter could not be loaded", rc);
  }
  return {};
}

}  // namespace

base::Error Confine() {
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    return base::Errorf("no_new_privs could not be set: {}", file::ErrnoText(errno));
  }
  // A namespace of its own holds no interface but a loopback that is down.
  // Where the kernel refuses one, the filter alone keeps sockets away.
  const int flags = ::geteuid() == 0 ? CLONE_NEWNET : CLONE_NEWUSER | CLONE_NEWNET;
  (void)::unshare(flags);
  return InstallFilter();
}

}  // namespace vantrel::adapter::pac
