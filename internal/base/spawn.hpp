// Starts an outside program as a child that cannot outlive us unnoticed: its
// own process group, the default signal mask and dispositions, no descriptor
// but the three standard ones, and SIGKILL when the spawning thread ends.
// Every child the programs start goes through here.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::base {

struct SpawnRequest {
  // Run as it is (never looked up on PATH); it is also the child's argv[0].
  std::string executable;
  std::vector<std::string> arguments;
  // "NAME=value" entries, exactly; none: the child inherits our environment.
  std::optional<std::vector<std::string>> environment;
  // Standard input is the null device unless the caller asks for a pipe.
  bool stdin_pipe = false;
};

// A started child. It owns its pid, a pidfd and our ends of its pipes (all
// close-on-exec). Destroying a child that was not waited for kills its group
// and reaps it, so none is left behind as a zombie.
class Child {
 public:
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  pid_t Pid() const { return pid_; }
  // Readable once the child has exited.
  int PidFd() const { return pidfd_; }
  // Our ends: -1 once closed (and Stdin() without a stdin pipe).
  int Stdin() const { return in_; }
  int Stdout() const { return out_; }
  int Stderr() const { return err_; }
  void CloseStdin();
  void CloseStdout();
  void CloseStderr();

  // Ends the child's process group and every descendant it started, also
  // those that left the group or were orphaned, and anything still holding
  // one of its pipes. Descendants are collected from /proc before anything is
  // killed and each is killed through its own pidfd after its start time is
  // checked again, so a reused process id is never hit; at most three passes.
  // Call it before Wait: once the child is reaped only the processes
  // collected by identity are ended.
  void EndTree();

  // Blocks until the child exits and reaps it: its exit code, or -1 when a
  // signal ended it. Later calls answer the same.
  int Wait();

 private:
  friend Result<Child> Spawn(const SpawnRequest& request);
  Child() = default;
  void closeAll();

  pid_t pid_ = -1;
  int pidfd_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::uint64_t born_ = 0;            // start time in clock ticks since boot
  std::vector<std::uint64_t> pipes_;  // inodes of the child's pipes
  std::optional<int> code_;
};

// The system's reason a child did not start, carried by Spawn's error.
struct StartFault {
  int err = 0;  // errno
};

// Starts the child. Call it from the thread that will wait for the child:
// the kernel kills the child when that thread ends. Fails with "could not
// start <executable>: <reason>" when the program cannot be executed, with a
// StartFault for As.
Result<Child> Spawn(const SpawnRequest& request);

}  // namespace vantrel::base
