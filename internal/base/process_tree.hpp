// Ending a child together with everything it started, read from /proc.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "internal/base/process_stat.hpp"

namespace vantrel::base {

// The process's line of /proc; none when it cannot be read.
std::optional<ProcessStat> ReadProcessStat(pid_t pid);

// The pidfd calls by system call number: the C library's header for them
// lacks C linkage here.
int PidfdOpen(pid_t pid);
void PidfdKill(int pidfd);

struct TreeRoot {
  pid_t pid = -1;
  std::uint64_t born = 0;
  // The root's pidfd while it is not reaped (then its group id is still
  // ours to kill); -1 afterwards.
  int pidfd = -1;
  std::vector<std::uint64_t> pipes;  // inodes of the root's pipes
};

// Collects the root's descendants, its group and the holders of its pipes,
// then kills the group and the root, then each collected process through
// its own pidfd once its start time is confirmed; repeats while a pass
// found somebody new, at most three passes.
void EndProcessTree(const TreeRoot& root);

}  // namespace vantrel::base
