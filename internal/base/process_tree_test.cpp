/*
 * Runs CollectTree on an invented process table, so no real process is read or signalled. Each row
 * of machine gives a process, whether it holds a pipe, and whether it must be collected. The test
 * builds a Snapshot from the rows, collects once and compares, then collects again with the same
 * members.
 */
#include "internal/base/process_tree.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantrel::base {
namespace {

// One process of a made-up machine where nearly everything started in the
// same 10 ms tick as the root (500), and whether ending the root's tree may
// touch it.
struct Row {
  std::string what;
  ProcessStat stat;
  bool holdsPipe;
  // True for processes newly collected. The root has false because it is in members from the
  // start.
  bool ended;
};

constexpr pid_t kCaller = 30;
constexpr pid_t kRoot = 40;
constexpr std::uint64_t kTick = 500;

// Nearly equal start times leave group, parent and pipe to decide. Process 42 left the group but
// is found through its parent 40, and 44 only through its pipe; 60 and 61 started at 499, before
// the root, and are left out.
const std::vector<Row>& machine() {
  static const std::vector<Row> rows = {
      {"init", {1, 0, 1, 0}, false, false},
      {"the caller's grandparent, holding a pipe", {10, 1, 10, kTick}, true, false},
      {"the caller's parent, holding a pipe", {20, 10, 20, kTick}, true, false},
      {"the caller, holding its ends of the pipes", {kCaller, 20, 20, kTick}, true, false},
      {"the root", {kRoot, kCaller, kRoot, kTick}, true, false},
      {"a child of the root in its group", {41, kRoot, kRoot, kTick}, false, true},
      {"a child of the root that left the group", {42, kRoot, 42, kTick}, false, true},
      {"a child of that one", {43, 42, 42, kTick}, false, true},
      {"an orphan of the root keeping its output", {44, 1, 44, kTick}, true, true},
      {"a child of the orphan", {45, 44, 44, kTick + 1}, false, true},
      {"a second child of the caller between its fork and exec", {50, kCaller, 20, kTick}, true,
       false},
      {"an older process holding a pipe", {60, 1, 60, kTick - 1}, true, false},
      {"an older process naming the root as its parent", {61, kRoot, 61, kTick - 1}, false, false},
      {"a stranger of the same tick", {70, 1, 70, kTick}, false, false},
      {"a stranger under the caller's parent", {71, 20, 20, kTick}, false, false},
      // 80 was the root's and is gone; its id went to a new process.
      {"a new process under a member's old id", {80, 1, 80, kTick + 5}, false, false},
      {"a child of that new process", {81, 80, 80, kTick + 5}, false, false},
  };
  return rows;
}

TEST(ProcessTree, CollectsTheRootsTreeAndNeverTheCallerOrItsAncestors) {
  Snapshot now;
  std::set<pid_t> holders;
  for (const Row& row : machine()) {
    now.procs.push_back(row.stat);
    if (row.holdsPipe) holders.insert(row.stat.pid);
  }
  now.holdsPipe = [&holders](pid_t pid) { return holders.contains(pid); };
  // Process 80 is known with start 497 but the table shows 505, so the id was reused. Without that
  // comparison its child 81, started at 505, would be taken as a descendant.
  Members members{{kRoot, kTick}, {80, kTick - 3}};
  const TreeRoot root{.pid = kRoot, .born = kTick, .pidfd = 3, .pipes = {7}};

  std::set<pid_t> collected;
  for (const ProcessStat& p : CollectTree(now, root, kCaller, members)) collected.insert(p.pid);

  for (const Row& row : machine()) {
    EXPECT_EQ(collected.contains(row.stat.pid), row.ended) << row.what;
    if (row.ended) {
      EXPECT_TRUE(members.contains(row.stat.pid)) << row.what;
    }
  }
  // The first call added everyone it found to members, which is what lets repeated passes come to
  // an end.
  EXPECT_TRUE(CollectTree(now, root, kCaller, members).empty()) << "a second pass finds nobody new";
}

}  // namespace
}  // namespace vantrel::base
