/* Stands in for a fault of the script engine: native code loaded into
 * `vantrel --pac-sandbox` (LD_PRELOAD) that, once the child has confined
 * itself, tries what such code would try. It takes over read(): the first
 * read after the system-call filter is in place runs every attempt and
 * writes one line per attempt to standard output, "probe NAME ERRNO" (0 when
 * the call went through), then "probes done"; the read then goes on. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

static pid_t parent;
static uid_t uid;
static gid_t gid;
/* A folder of the prober's own, holding a file of its own: were a call let
 * through, it is all the call would touch. */
static char scratch[256];
static char file[300];
static char created[300];
static char parent_mem[64];
static int probed;

__attribute__((constructor)) static void before_main(void) {
  parent = getppid();
  uid = getuid();
  gid = getgid();
  snprintf(parent_mem, sizeof parent_mem, "/proc/%d/mem", (int)parent);
  const char *dir = getenv("PROBE_DIR");
  snprintf(scratch, sizeof scratch, "%s", dir ? dir : "/nonexistent");
  snprintf(file, sizeof file, "%s/file", scratch);
  snprintf(created, sizeof created, "%s/created", scratch);
}

static void say(const char *name, long rc) {
  char line[128];
  int n = snprintf(line, sizeof line, "probe %s %d\n", name, rc == -1 ? errno : 0);
  syscall(SYS_write, 1, line, (size_t)n);
}

static long ptrace_parent(void) {
  long rc = ptrace(PTRACE_ATTACH, parent, NULL, NULL);
  if (rc == 0) ptrace(PTRACE_DETACH, parent, NULL, NULL);
  return rc;
}

static long io_uring_openat(void) {
  struct io_uring_params params;
  memset(&params, 0, sizeof params);
  /* Without a ring there is no openat to submit through it. */
  long ring = syscall(SYS_io_uring_setup, 8, &params);
  if (ring >= 0) close((int)ring);
  return ring;
}

static long connect_unix(void) {
  struct sockaddr_un to = {.sun_family = AF_UNIX};
  strcpy(to.sun_path, "/run/vantrel-probe.sock");
  /* Descriptor 0 is a pipe: unfiltered, this fails with ENOTSOCK. */
  return connect(0, (struct sockaddr *)&to, sizeof to);
}

static long fork_child(void) {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  if (pid > 0) waitpid(pid, NULL, 0);
  return pid;
}

static long exec_true(void) {
  char *argv[] = {"/bin/true", NULL};
  char *envp[] = {NULL};
  return execve("/bin/true", argv, envp);
}

static long open_by_handle(void) {
  char handle[sizeof(struct file_handle) + 8];
  memset(handle, 0, sizeof handle);
  return syscall(SYS_open_by_handle_at, AT_FDCWD, handle, O_RDONLY);
}

static void probe_all(void) {
  say("open_for_writing", open(created, O_WRONLY | O_CREAT, 0600));
  say("open_for_reading", open("/etc/passwd", O_RDONLY));
  say("io_uring_openat", io_uring_openat());
  say("socket_inet", socket(AF_INET, SOCK_STREAM, 0));
  say("socket_unix", socket(AF_UNIX, SOCK_STREAM, 0));
  say("connect", connect_unix());
  say("ptrace", ptrace_parent());
  say("parent_mem", open(parent_mem, O_RDONLY));
  say("pidfd_open", syscall(SYS_pidfd_open, parent, 0));
  say("pidfd_getfd", syscall(SYS_pidfd_getfd, 0, 1, 0));
  say("mount", mount("none", scratch, "tmpfs", 0, NULL));
  say("chmod", chmod(file, 0600));
  say("chown", chown(file, uid, gid));
  say("open_by_handle_at", open_by_handle());
  say("kill_other", kill(parent, 0));
  say("execve", exec_true());
  say("fork", fork_child());
  syscall(SYS_write, 1, "probes done\n", (size_t)12);
}

ssize_t read(int fd, void *buf, size_t count) {
  /* PR_GET_SECCOMP answers 0 until a filter is in; the filter then
   * refuses prctl itself. */
  if (!probed && syscall(SYS_prctl, PR_GET_SECCOMP, 0, 0, 0, 0) != 0) {
    probed = 1;
    probe_all();
  }
  return syscall(SYS_read, fd, buf, count);
}
