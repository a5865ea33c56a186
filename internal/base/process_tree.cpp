#include "internal/base/process_tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <deque>
#include <map>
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

// Adds to `known` every process of the snapshot that belongs to the root's
// tree and answers those it added. A child counts only when it started at or
// after its parent did: an older process naming a reused id is not ours.
std::vector<ProcessStat> collect(const std::vector<ProcessStat>& procs,
                                 std::map<pid_t, std::uint64_t>& known, const TreeRoot& root) {
  std::vector<ProcessStat> fresh;
  auto take = [&](const ProcessStat& p) {
    known.emplace(p.pid, p.born);
    fresh.push_back(p);
  };
  // A child of ours other than the root may hold the root's pipes for the
  // moment between its fork and its exec; it is a sibling, not a descendant.
  const pid_t self = ::getpid();
  for (const ProcessStat& p : procs) {
    if (known.contains(p.pid) || p.born < root.born) continue;
    if (p.group == root.pid || (p.parent != self && holdsPipe(p.pid, root.pipes))) take(p);
  }
  std::deque<pid_t> queue;
  for (const auto& [pid, born] : known) queue.push_back(pid);
  while (!queue.empty()) {
    const pid_t parent = queue.front();
    queue.pop_front();
    const std::uint64_t parentBorn = known.at(parent);
    for (const ProcessStat& p : procs) {
      if (p.parent != parent || known.contains(p.pid) || p.born < parentBorn) continue;
      take(p);
      queue.push_back(p.pid);
    }
  }
  return fresh;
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

void EndProcessTree(const TreeRoot& root) {
  std::map<pid_t, std::uint64_t> known{{root.pid, root.born}};
  for (int pass = 0; pass < kEndPasses; ++pass) {
    const std::vector<ProcessStat> fresh = collect(snapshot(), known, root);
    if (pass == 0 && root.pidfd >= 0) {
      ::killpg(root.pid, SIGKILL);
      PidfdKill(root.pidfd);
    }
    for (const ProcessStat& p : fresh) endIfSame(p);
    if (fresh.empty()) break;
  }
}

}  // namespace vantrel::base
