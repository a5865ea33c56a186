// Ending a child together with everything it started, read from /proc.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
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

// One look at the machine's processes.
struct Snapshot {
  std::vector<ProcessStat> procs;
  // Whether the process holds one of the root's pipes.
  std::function<bool(pid_t)> holdsPipe;
};

// Start times of the processes known to be the root's, by id.
using Members = std::map<pid_t, std::uint64_t>;

// The processes of the snapshot that belong to the root's tree (its group,
// the holders of its pipes, and their descendants) and are not yet among
// `members`, which they join; `members` holds the root at least. The caller
// and its ancestors are never among them, whatever their start time (it
// counts in 10 ms ticks, so the caller may share its child's), nor another
// child of the caller that holds the pipes between its fork and its exec.
std::vector<ProcessStat> CollectTree(const Snapshot& now, const TreeRoot& root, pid_t caller,
                                     Members& members);

// Collects the root's tree, then kills the group and the root, then each
// collected process through its own pidfd once its start time is confirmed;
// repeats while a pass found somebody new, at most three passes. Never ends
// the calling process or one of its ancestors.
void EndProcessTree(const TreeRoot& root);

}  // namespace vantrel::base
