#include "internal/adapter/pac/start.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace vantrel::adapter::pac {
namespace {

using namespace std::chrono_literals;

// A stand-in for the program in its child mode: a shell script that takes
// the one argument and does what `body` says.
class Program {
 public:
  explicit Program(const std::string& body) {
    char dir[] = "/tmp/pac-start-XXXXXX";
    dir_ = ::mkdtemp(dir);
    path_ = dir_ + "/child";
    std::ofstream(path_) << "#!/bin/sh\n[ \"$*\" = --pac-sandbox ] || exit 99\n" << body << "\n";
    ::chmod(path_.c_str(), 0755);
  }
  ~Program() {
    ::unlink(path_.c_str());
    ::rmdir(dir_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
};

TEST(StartChild, TalksOverThePipesAndDrainsStandardError) {
  Program program("echo starting >&2; head -c 100000 /dev/zero | tr '\\0' e >&2; cat; exit 7");
  HeadWriter head;
  auto child = StartChild(program.path())(base::Context::Background(),
                                          [&head](std::string_view b) { return head.Write(b); });
  ASSERT_TRUE(child.has_value()) << child.error().Message();
  EXPECT_FALSE(child->In("a request\n"));
  child->CloseIn();
  EXPECT_EQ(file::ReadAll(*child->Out).value_or("<failed>"), "a request\n");
  EXPECT_EQ(child->Wait(), 7);
  EXPECT_EQ(FirstLine(head.Head()), "starting");
  EXPECT_EQ(head.Head().size(), HeadWriter::kHead);
}

TEST(StartChild, TheChildGetsNoVariableOfOurs) {
  ::setenv("HTTPS_PROXY", "http://alice:hunter2@proxy.example:3128", 1);
  // The shell's own process was started with exactly what the kernel shows.
  Program program("cat /proc/$$/environ");
  auto child = StartChild(program.path())(base::Context::Background(), [](std::string_view) { return base::Error{}; });
  ::unsetenv("HTTPS_PROXY");
  ASSERT_TRUE(child.has_value()) << child.error().Message();
  child->CloseIn();
  EXPECT_EQ(file::ReadAll(*child->Out).value_or("<failed>"), "");
  EXPECT_EQ(child->Wait(), 0);
}

TEST(StartChild, TheContextEndsAChildThatNeverAnswers) {
  Program program("exec sleep 30");
  base::CancelScope scope = base::WithTimeout(base::Context::Background(), 100ms);
  auto child = StartChild(program.path())(scope.ctx(), [](std::string_view) { return base::Error{}; });
  ASSERT_TRUE(child.has_value());
  const auto began = std::chrono::steady_clock::now();
  char buffer[16];
  auto r = child->Out->Read(buffer);
  EXPECT_TRUE(base::Is(r.err, base::DeadlineExceeded));
  EXPECT_EQ(child->Wait(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
}

TEST(StartChild, AnEndedContextStartsNothing) {
  Program program("touch \"$0.started\"");
  base::CancelScope scope = base::WithCancel(base::Context::Background());
  scope.Cancel();
  auto child = StartChild(program.path())(scope.ctx(), [](std::string_view) { return base::Error{}; });
  ASSERT_FALSE(child.has_value());
  EXPECT_TRUE(base::Is(child.error(), base::Canceled));
  EXPECT_NE(::access((program.path() + ".started").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace vantrel::adapter::pac
