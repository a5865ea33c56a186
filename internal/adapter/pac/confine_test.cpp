#include "internal/adapter/pac/confine.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "internal/adapter/pac/serve.hpp"

namespace vantrel::adapter::pac {
namespace {

// Runs `probe` in a forked copy of this process after confining it; the
// copy's exit code is the probe's.
int Confined(int (*probe)()) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(Confine() ? 100 : probe());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Refused(int rc) { return rc == -1 && errno == EPERM ? 0 : 1; }

TEST(PACConfine, RefusesWhatAScriptNeverNeeds) {
  const struct {
    const char* name;
    int (*probe)();
  } cases[] = {
      {"socket", [] { return Refused(::socket(AF_INET, SOCK_STREAM, 0)); }},
      {"unix socket pair", [] {
         int fds[2];
         return Refused(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
       }},
      {"fork", [] { return Refused(static_cast<int>(::fork())); }},
      {"exec", [] {
         char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
         return Refused(::execv("/bin/true", argv));
       }},
      {"create", [] { return Refused(::open("/tmp/vantrel-confine-probe", O_WRONLY | O_CREAT, 0600)); }},
      {"write", [] { return Refused(::open("/dev/null", O_RDWR)); }},
      {"remove", [] { return Refused(::unlink("/tmp/vantrel-confine-probe")); }},
      {"signal another", [] { return Refused(::kill(1, 0)); }},
      {"read a file", [] { return ::open("/etc/passwd", O_RDONLY) >= 0 ? 0 : 1; }},
      {"signal itself", [] { return ::kill(::getpid(), 0) == 0 ? 0 : 1; }},
      {"start a thread", [] {
         int ran = 1;
         std::thread([&ran] { ran = 0; }).join();
         return ran;
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(Confined(c.probe), 0) << c.name;
}

TEST(PACConfine, HardLimitIsFourCeilingsAtMost) {
  EXPECT_EQ(HardLimit(64ull << 20), 256ull << 20);
  EXPECT_EQ(HardLimit(UINT64_MAX / 4), UINT64_MAX / 4 * 4);
  EXPECT_EQ(HardLimit(UINT64_MAX / 4 + 1), UINT64_MAX);
}

}  // namespace
}  // namespace vantrel::adapter::pac
