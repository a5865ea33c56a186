#include "internal/base/process_tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace vantrel::base {
namespace {

constexpr int kEndPasses = 3;

// Closes a descriptor on every path out of a scope.
struct Closing {
  int fd;
  ~Closing() {
    if (fd >= 0) ::close(fd);
  }
};

std::vector<ProcessStat> snapshot() {
  std::vector<ProcessStat> all;
  DIR* dir = ::opendir("/proc");
  if (dir == nullptr) return all;
  while (const dirent* entry = ::readdir(dir)) {
    auto pid = WholeNumber(entry->d_name);
    if (!pid) continue;
    if (auto stat = ReadProcessStat(static_cast<pid_t>(*pid))) all.push_back(*stat);
  }
  ::closedir(dir);
  return all;
}

bool holdsPipe(pid_t pid, const std::vector<std::uint64_t>& pipes) {
  if (pipes.empty()) return false;
  const std::string path = fmt::format("/proc/{}/fd", pid);
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return false;
  bool holds = false;
  char target[64];
  while (const dirent* entry = ::readdir(dir)) {
    const ssize_t n = ::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target);
    if (n <= 0) continue;
    std::string_view link(target, static_cast<std::size_t>(n));
    if (!link.starts_with("pipe:[") || !link.ends_with("]")) continue;
    auto inode = WholeNumber(link.substr(6, link.size() - 7));
    for (std::uint64_t p : pipes)
      holds = holds || (inode && static_cast<std::uint64_t>(*inode) == p);
    if (holds) break;
  }
  ::closedir(dir);
  return holds;
}

// The caller and every process above it, as far as the snapshot shows.
std::set<pid_t> lineage(const std::vector<ProcessStat>& procs, pid_t caller) {
  std::map<pid_t, pid_t> parentOf;
  for (const ProcessStat& p : procs) parentOf.emplace(p.pid, p.parent);
  std::set<pid_t> line;
  for (pid_t at = caller; at > 0 && line.insert(at).second;) {
    const auto up = parentOf.find(at);
    if (up == parentOf.end()) break;
    at = up->second;
  }
  return line;
}

bool sameProcess(const std::vector<ProcessStat>& procs, pid_t pid, std::uint64_t born) {
  for (const ProcessStat& p : procs) {
    if (p.pid == pid) return p.born == born;
  }
  return false;
}

void endIfSame(const ProcessStat& p) {
  Closing pidfd{PidfdOpen(p.pid)};
  if (pidfd.fd < 0) return;
  auto again = ReadProcessStat(p.pid);
  if (again && again->born == p.born) PidfdKill(pidfd.fd);
}

}  // namespace

int PidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0U)); }

void PidfdKill(int pidfd) { ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0U); }

std::optional<ProcessStat> ReadProcessStat(pid_t pid) {
  const std::string path = fmt::format("/proc/{}/stat", pid);
  Closing fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (fd.fd < 0) return std::nullopt;
  char buffer[4096];
  const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
  if (n <= 0) return std::nullopt;
  return ParseProcessStat(pid, std::string_view(buffer, static_cast<std::size_t>(n)));
}

std::vector<ProcessStat> CollectTree(const Snapshot& now, const TreeRoot& root, pid_t caller,
                                     Members& members) {
  const std::set<pid_t> spared = lineage(now.procs, caller);
  std::vector<ProcessStat> fresh;
  // Started at or after `since` (a tick may hold the start of several
  // processes, the caller's among them), not known yet, and not spared.
  auto open = [&](const ProcessStat& p, std::uint64_t since) {
    return p.born >= since && !members.contains(p.pid) && !spared.contains(p.pid);
  };
  auto take = [&](const ProcessStat& p) {
    members.emplace(p.pid, p.born);
    fresh.push_back(p);
  };
  // Another child of the caller may hold the root's pipes for the moment
  // between its fork and its exec; it is a sibling, not a descendant.
  for (const ProcessStat& p : now.procs) {
    if (!open(p, root.born)) continue;
    if (p.group == root.pid || (p.parent != caller && now.holdsPipe(p.pid))) take(p);
  }
  std::deque<pid_t> queue;
  for (const auto& [pid, born] : members) queue.push_back(pid);
  while (!queue.empty()) {
    const pid_t parent = queue.front();
    queue.pop_front();
    const std::uint64_t parentBorn = members.at(parent);
    // A member whose id now names a process of another start is gone, and
    // the children of that process are not ours.
    if (!sameProcess(now.procs, parent, parentBorn)) continue;
    for (const ProcessStat& p : now.procs) {
      if (p.parent != parent || !open(p, parentBorn)) continue;
      take(p);
      queue.push_back(p.pid);
    }
  }
  return fresh;
}

void EndProcessTree(const TreeRoot& root) {
  Members members{{root.pid, root.born}};
  const pid_t caller = ::getpid();
  for (int pass = 0; pass < kEndPasses; ++pass) {
    const Snapshot now{snapshot(), [&root](pid_t pid) { return holdsPipe(pid, root.pipes); }};
    const std::vector<ProcessStat> fresh = CollectTree(now, root, caller, members);
    if (pass == 0 && root.pidfd >= 0) {
      ::killpg(root.pid, SIGKILL);
      PidfdKill(root.pidfd);
    }
    for (const ProcessStat& p : fresh) endIfSame(p);
    if (fresh.empty()) break;
  }
}

}  // namespace vantrel::base
