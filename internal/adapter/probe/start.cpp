#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>

#include "internal/adapter/probe/runner.hpp"
#include "internal/base/errno_text.hpp"
#include "internal/base/quote.hpp"
#include "internal/base/spawn.hpp"

namespace vantrel::adapter::probe {

const base::Error ErrNotAbsolute = base::Error::New(
    "an executable has to be an absolute path, not a name for somebody else's PATH to resolve");

namespace {

// What the grace ran out on: a descendant still held an output open.
const base::Error errOutputHeld =
    base::Error::New("its output was still held open when the wait for it ended");

// Keeps what fits below the limit and drops the rest; the child is never
// refused a write, so it cannot block on a full pipe.
struct CappedWriter {
  std::string kept;
  bool over = false;

  void Write(const char* data, std::size_t n) {
    const std::size_t room = kOutputLimit - kept.size();
    if (n > room) over = true;
    kept.append(data, std::min(n, room));
  }
};

// One output pipe of the child, read until its end.
struct Stream {
  explicit Stream(int f) : fd(f) {}
  int fd;
  CappedWriter writer;
  bool open = true;

  void Drain() {
    std::array<char, 65536> buffer;
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      writer.Write(buffer.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
};

int pollTimeout(std::optional<base::Duration> left) {
  if (!left) return -1;
  if (*left <= base::Duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*left).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// Waits for the child's exit and both streams' ends. The context ending
// stops the child and its tree; after the exit or the stop the streams get
// kWaitDelay more, after which the tree is ended again.
struct Watch {
  Watch(base::Child& c, const base::Context& x)
      : child(c), ctx(x), streams{Stream(c.Stdout()), Stream(c.Stderr())} {}

  base::Child& child;
  const base::Context& ctx;
  std::array<Stream, 2> streams;
  bool exited = false;
  bool stopped = false;  // the context ended before the child exited
  bool held = false;     // a stream was still open when the grace ran out
  base::Error failure;
  std::optional<base::SteadyTime> graceEnds;

  void startGrace() {
    if (!graceEnds) graceEnds = std::chrono::steady_clock::now() + kWaitDelay;
  }

  std::optional<base::Duration> timeLeft() const {
    std::optional<base::Duration> left = stopped || exited ? std::nullopt : ctx.Remaining();
    if (graceEnds) {
      const base::Duration grace = *graceEnds - std::chrono::steady_clock::now();
      left = left ? std::min(*left, grace) : grace;
    }
    return left;
  }

  void Run() {
    while (!(exited && !streams[0].open && !streams[1].open)) {
      if (!exited && !stopped && ctx.Done()) {
        stopped = true;
        child.EndTree();
        startGrace();
      }
      if (graceEnds && std::chrono::steady_clock::now() >= *graceEnds) {
        held = streams[0].open || streams[1].open;
        child.EndTree();
        return;
      }
      std::array<pollfd, 4> fds{{{streams[0].open ? streams[0].fd : -1, POLLIN, 0},
                                 {streams[1].open ? streams[1].fd : -1, POLLIN, 0},
                                 {exited ? -1 : child.PidFd(), POLLIN, 0},
                                 {exited || stopped ? -1 : ctx.WakeFd(), POLLIN, 0}}};
      const int rc = ::poll(fds.data(), fds.size(), pollTimeout(timeLeft()));
      if (rc < 0 && errno != EINTR) {
        // Nothing can be watched any more: stop the child rather than wait blind.
        failure = base::Errorf("waiting for a child failed: {}", base::ErrnoText(errno));
        child.EndTree();
        return;
      }
      for (std::size_t i = 0; i < 2; ++i) {
        if (fds[i].revents != 0) streams[i].Drain();
      }
      if (fds[2].revents != 0) {
        exited = true;
        startGrace();
      }
    }
  }
};

}  // namespace

base::Result<Output> Start(const base::Context& ctx,
                           const std::optional<std::vector<std::string>>& environment,
                           const std::string& executable,
                           const std::vector<std::string>& arguments) {
  if (executable.empty() || executable.front() != '/')
    return base::Fail(
        base::Wrapf(ErrNotAbsolute, "{}: {}", ErrNotAbsolute.Message(), base::Quote(executable)));
  if (ctx.Done()) return base::Fail(ctx.Err());
  auto child = base::Spawn({executable, arguments, environment, false});
  if (!child) return base::Fail(child.error());

  Watch watch(*child, ctx);
  watch.Run();
  const int code = child->Wait();

  if (watch.failure) return base::Fail(watch.failure);
  if (watch.stopped)
    return base::Fail(
        base::Wrapf(ctx.Err(), "{} was stopped before it answered: {}", executable, ctx.Err()));
  if (code == 0 && watch.held)
    return base::Fail(base::Wrapf(
        errOutputHeld,
        "{} left its output open after it was gone, and this program waited {} for it: {}",
        executable, base::DurationText(kWaitDelay), errOutputHeld));
  Output out;
  out.Stdout = std::move(watch.streams[0].writer.kept);
  out.Stderr = std::move(watch.streams[1].writer.kept);
  out.ExitCode = code;
  out.Truncated = watch.streams[0].writer.over || watch.streams[1].writer.over;
  return out;
}

}  // namespace vantrel::adapter::probe
