/*
 * Runs commandLinePort against real child processes. Each port test writes a short shell script
 * named vantrel into a temporary folder, lets the port run it and checks the fields of the Process
 * that comes back. Beside owns that folder for the length of a test and makes a fresh port for
 * each run. The tests that stop or outlast a child also bound the elapsed time, so sleeping the
 * child out counts as a failure.
 */
#include "internal/gui/flow/command_line.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vantrel::gui::flow {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono_literals::operator""h;
using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;

// A folder holding a shell script named vantrel, removed afterwards.
class Beside {
 public:
  // An empty body leaves the folder without a program, which is how the missing case is made.
  // mkdtemp fills in the X characters inside tmpl's own buffer and returns a pointer to it, so
  // folder_ copies the name before tmpl goes.
  explicit Beside(const std::string& body, fs::perms mode = fs::perms(0755)) {
    std::string tmpl = (fs::temp_directory_path() / "vantrel-port-XXXXXX").string();
    folder_ = ::mkdtemp(tmpl.data());
    if (body.empty()) return;
    std::ofstream(program()) << "#!/bin/sh\n" << body << "\n";
    // A file made by ofstream has no execute bits, so the mode is set afterwards. The stream above
    // is a temporary, closed at the end of its statement, so the script is complete before it is
    // run.
    fs::permissions(program(), mode);
  }
  ~Beside() { fs::remove_all(folder_); }
  const std::string& folder() const { return folder_; }
  std::string program() const { return folder_ + "/vantrel"; }
  Process run(const std::vector<std::string>& args = {},
              const std::optional<std::string>& input = std::nullopt,
              const base::Context& ctx = base::Context::Background()) const {
    return commandLinePort(folder_).Run(ctx, args, input);
  }

 private:
  std::string folder_;
};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(CommandLine, VantrelInTheGivenFolderOrBesideThisProgram) {
  EXPECT_EQ(*commandLine("/opt/v"), "/opt/v/vantrel");
  EXPECT_EQ(*commandLine("/opt/v/"), "/opt/v/vantrel");
  // On Linux this link names the running executable, so the expected folder depends neither on the
  // working directory nor on how the test was started.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(*commandLine(), (self.parent_path() / "vantrel").string());
}

TEST(CommandLinePort, MissingProgramStartsNothing) {
  const Beside none("");
  const Process p = none.run({"--json"});
  EXPECT_TRUE(p.Missing);
  EXPECT_EQ(p.Program, none.program());
  EXPECT_FALSE(p.StartFailed);
  // The code stays 0 although nothing ran, so Missing and StartFailed have to be looked at before
  // Code means anything.
  EXPECT_EQ(p.Code, 0);
  EXPECT_TRUE(p.Out.empty());
  EXPECT_TRUE(p.Printed.empty());
}

TEST(CommandLinePort, AFileThatMayNotRunGivesTheSystemsWords) {
  const Beside plain("exit 0", fs::perms(0644));
  const Process p = plain.run();
  EXPECT_FALSE(p.Missing);
  ASSERT_TRUE(p.StartFailed);
  EXPECT_EQ(p.StartFailed.Message(), "permission denied");
  EXPECT_EQ(p.Program, plain.program());
  EXPECT_EQ(p.Code, 0);

  // Present, but its interpreter is not: not missing, not started.
  const Beside orphan("", fs::perms(0755));
  std::ofstream(orphan.program()) << "#!/nonexistent/interpreter\n";
  fs::permissions(orphan.program(), fs::perms(0755));
  const Process q = orphan.run();
  // The system gives the same error for an absent interpreter as for an absent script, so that
  // error alone cannot set Missing.
  EXPECT_FALSE(q.Missing);
  ASSERT_TRUE(q.StartFailed);
  EXPECT_EQ(q.StartFailed.Message(), "no such file or directory");
}

TEST(CommandLinePort, ArgumentsArriveOneByOneNeverThroughAShell) {
  // The brackets make an empty argument show as [] and keep "a b" visibly whole; a shell in
  // between would have replaced $(id) and split x;y.
  const Beside echo(R"(for a; do printf '[%s]\n' "$a"; done; echo err >&2; exit 4)");
  const Process p = echo.run({"--json", "a b", "$(id)", "-", "", "--", "x;y"});
  EXPECT_EQ(p.Out, "[--json]\n[a b]\n[$(id)]\n[-]\n[]\n[--]\n[x;y]\n");
  EXPECT_EQ(p.Printed, "err\n");
  EXPECT_EQ(p.Code, 4);
  EXPECT_FALSE(p.Stopped);
  EXPECT_FALSE(p.OutTooLong);
  EXPECT_FALSE(p.PrintedTooLong);
}

TEST(CommandLinePort, OutputsAreCutAtTheirCaps) {
  // The script writes 40 MiB to one output and 70 KiB to the other, both past their caps. Reaching
  // exit 5 shows that the pipes are still drained after the cap, since a full pipe that nobody
  // reads would block head.
  const Beside loud("head -c 41943040 /dev/zero; head -c 71680 /dev/zero | tr '\\0' e >&2; exit 5");
  const Process p = loud.run();
  EXPECT_EQ(p.Out.size(), MaxDocument);
  EXPECT_TRUE(p.OutTooLong);
  EXPECT_EQ(p.Printed.size(), MaxPrinted);
  EXPECT_EQ(p.Printed.find_first_not_of('e'), std::string::npos);
  EXPECT_TRUE(p.PrintedTooLong);
  EXPECT_EQ(p.Code, 5);
}

TEST(CommandLinePort, NoInputIsTheNullDeviceAndEmptyInputAnEmptyPipe) {
  // Both empty cases count 0 bytes, so only the link behind descriptor 0 tells them apart; a pipe
  // reads as pipe:[number], and cut keeps the part before the colon.
  const Beside reader("readlink /proc/$$/fd/0 | cut -d: -f1; wc -c");
  EXPECT_EQ(reader.run({}, std::nullopt).Out, "/dev/null\n0\n");
  EXPECT_EQ(reader.run({}, std::string()).Out, "pipe\n0\n");
  EXPECT_EQ(reader.run({}, std::string("abc")).Out, "pipe\n3\n");
}

TEST(CommandLinePort, ThirtyTwoMebibytesThroughCat) {
  const Beside cat("exec cat");
  std::string input(MaxDocument, '\0');
  // The pattern repeats every 251 bytes, which divides no power-of-two buffer size, so a lost or
  // doubled block would shift the bytes and show.
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 7 % 251);
  const Process p = cat.run({}, input);
  EXPECT_EQ(p.Code, 0);
  EXPECT_FALSE(p.OutTooLong);
  // EXPECT_EQ would print both strings on a mismatch, each of them MaxDocument bytes long.
  EXPECT_TRUE(p.Out == input);
}

TEST(CommandLinePort, AChildThatReadsNothingEndsTheFeedingNotTheRun) {
  const Beside quitter("echo gone; exit 3");
  // 4 MiB is more than a pipe holds by default, so input is still left to write when the child
  // exits.
  const Process p = quitter.run({}, std::string(4 << 20, 'x'));
  EXPECT_EQ(p.Code, 3);
  EXPECT_EQ(p.Out, "gone\n");
  EXPECT_FALSE(p.Stopped);
}

TEST(CommandLinePort, ASignalGivesMinusOne) {
  EXPECT_EQ(Beside("kill -9 $$").run().Code, -1);
}

TEST(CommandLinePort, DeadlineKillsTheChildsGroup) {
  // The grandchild shares the group, so it is gone too and the pipes close.
  const Beside sleeper("sleep 60 & echo started; sleep 60");
  auto scope = base::WithTimeout(base::Context::Background(), 300ms);
  const auto start = Clock::now();
  const Process p = sleeper.run({}, std::nullopt, scope.ctx());
  EXPECT_LT(secondsSince(start), 20) << "the sleep was waited for";
  EXPECT_TRUE(base::Is(p.Stopped, base::DeadlineExceeded));
  EXPECT_EQ(p.Code, -1);
  // What the child wrote before it was killed is kept.
  EXPECT_EQ(p.Out, "started\n");
}

TEST(CommandLinePort, CancelKillsTheChild) {
  const Beside waiting("echo here > \"$1\"; exec sleep 60");
  const std::string fifo = waiting.folder() + "/ready";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto scope = base::WithCancel(base::Context::Background());
  // Cancelled once the child has opened the pipe: no guessing how long it takes.
  std::jthread canceller([&] {
    // Opening a FIFO for reading blocks until the script opens it for writing. Locals are
    // destroyed in reverse order, so the thread is joined before the scope and the path it uses go
    // away.
    std::ifstream(fifo).get();
    scope.Cancel();
  });
  const auto start = Clock::now();
  const Process p = waiting.run({fifo}, std::nullopt, scope.ctx());
  // Should the child never have opened it, the canceller is let go here.
  if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
  EXPECT_LT(secondsSince(start), 20) << "the sleep was waited for";
  EXPECT_TRUE(base::Is(p.Stopped, base::Canceled));
  EXPECT_EQ(p.Code, -1);
}

TEST(CommandLinePort, AnEndInTimeIsNeverStoppedEvenWhenTheContextEndsLater) {
  const Beside quick("echo done");
  auto scope = base::WithTimeout(base::Context::Background(), 30s);
  const Process p = quick.run({}, std::nullopt, scope.ctx());
  scope.Cancel();
  EXPECT_FALSE(p.Stopped);
  EXPECT_EQ(p.Out, "done\n");
}

TEST(CommandLinePort, AGrandchildHoldingTheOutputIsWaitedForThreeSeconds) {
  // The background sleep inherits the output pipe and keeps it open after the shell exits, so end
  // of file does not come and Run gives up after stopWait, 3 s. The script prints the sleep's
  // process id so the test can kill it at the end.
  const Beside parent("sleep 30 & echo $!; exit 0");
  const auto start = Clock::now();
  const Process p = parent.run();
  const double took = secondsSince(start);
  EXPECT_GT(took, 2.5);
  EXPECT_LT(took, 20) << "the grandchild was waited for";
  EXPECT_EQ(p.Code, 0);
  EXPECT_FALSE(p.Stopped);
  ASSERT_FALSE(p.Out.empty());
  ::kill(std::stoi(p.Out), SIGKILL);
}

}  // namespace
}  // namespace vantrel::gui::flow
