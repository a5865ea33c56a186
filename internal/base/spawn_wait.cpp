/*
 * Runs one poll loop on the calling thread that feeds a child its input, drains both outputs and
 * notices its exit or the end of the context. WaitCollecting builds a Watch, whose constructor
 * readies the pipes and whose Run drives the loop, closes our ends and reaps the child. Exit and
 * stop are tracked apart, and the first of them starts the single grace period that limits how
 * long open pipes are still read.
 */
#include "internal/base/spawn_wait.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>

#include "internal/base/errno_text.hpp"

namespace vantrel::base {
namespace {

// A write into a pipe whose reader has gone raises SIGPIPE on the writing
// thread. Held blocked for the wait, and taken off again if it came, it
// never reaches a process that did not ignore it.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &old_);
    sigset_t pending;
    ::sigpending(&pending);
    // A SIGPIPE that was already pending is not ours, so the destructor leaves it for its owner.
    wasPending_ = ::sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalHeld() {
    if (!wasPending_) {
      sigset_t pipe;
      ::sigemptyset(&pipe);
      ::sigaddset(&pipe, SIGPIPE);
      // The zero timeout makes sigtimedwait return at once when nothing is pending. This must come
      // before the old mask is restored, or a SIGPIPE from our own write would be delivered then.
      const timespec none{0, 0};
      while (::sigtimedwait(&pipe, nullptr, &none) == SIGPIPE) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t old_{};
  bool wasPending_ = false;
};

// One output pipe of the child, read until its end into its collector.
struct Stream {
  int fd;
  Capped* sink;
  bool open;

  // Reads once per readiness, since a second read could block the loop. Without a sink the bytes
  // are still taken, so the child does not stall on a full pipe.
  void Drain() {
    std::array<char, 65536> buffer;
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      if (sink != nullptr) sink->Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
};

int pollTimeout(std::optional<Duration> left) {
  if (!left) return -1;
  if (*left <= Duration::zero()) return 0;
  // Rounded up: 0.3 ms left gives 1, where 0 would make the loop spin until the deadline.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*left).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

class Watch {
 public:
  Watch(Child& c, const Context& x, const Collect& p)
      : child_(c),
        ctx_(x),
        plan_(p),
        streams_{Stream{c.Stdout(), p.out, c.Stdout() >= 0},
                 Stream{c.Stderr(), p.err, c.Stderr() >= 0}} {
    if (plan_.input && child_.Stdin() >= 0) {
      // A view, so the caller's bytes must stay valid until Run returns.
      left_ = *plan_.input;
      ::fcntl(child_.Stdin(), F_SETFL, ::fcntl(child_.Stdin(), F_GETFL) | O_NONBLOCK);
      // Empty input would never be closed by feed in time, so the child gets its end of file here.
      if (left_.empty()) child_.CloseStdin();
    } else {
      child_.CloseStdin();
    }
  }

  Collected Run() {
    loop();
    child_.CloseStdin();
    child_.CloseStdout();
    child_.CloseStderr();
    got_.code = child_.Wait();
    return got_;
  }

 private:
  void loop() {
    while (!(exited_ && !streams_[0].open && !streams_[1].open)) {
      if (!exited_ && !got_.stopped && ctx_.Done()) stop();
      if (graceEnds_ && std::chrono::steady_clock::now() >= *graceEnds_) {
        got_.held = streams_[0].open || streams_[1].open;
        if (plan_.late) plan_.late(child_);
        return;
      }
      const bool feeding = child_.Stdin() >= 0;
      // poll skips negative descriptors and clears their revents, so the indexes stay fixed. The
      // wake entry has no handler below: it just brings the loop back to the Done check.
      std::array<pollfd, 5> fds{{{streams_[0].open ? streams_[0].fd : -1, POLLIN, 0},
                                 {streams_[1].open ? streams_[1].fd : -1, POLLIN, 0},
                                 {exited_ ? -1 : child_.PidFd(), POLLIN, 0},
                                 {exited_ || got_.stopped ? -1 : ctx_.WakeFd(), POLLIN, 0},
                                 {feeding ? child_.Stdin() : -1, POLLOUT, 0}}};
      const int rc = ::poll(fds.data(), fds.size(), pollTimeout(timeLeft()));
      if (rc < 0 && errno != EINTR) {
        // Nothing can be watched any more: stop the child rather than wait blind.
        got_.failure = Errorf("waiting for a child failed: {}", ErrnoText(errno));
        if (!exited_) stop();
        return;
      }
      if (rc <= 0) continue;
      // The exit first: a child that ended in time is never counted as stopped.
      if (fds[2].revents != 0) {
        exited_ = true;
        if (!got_.stopped) got_.state = ctx_.Err();
        startGrace();
      }
      for (std::size_t i = 0; i < 2; ++i) {
        // Any event counts, as a hang-up can come without POLLIN; the read then returns 0 and
        // closes the stream.
        if (fds[i].revents != 0) streams_[i].Drain();
      }
      if (fds[4].revents != 0) feed();
    }
  }

  void stop() {
    got_.stopped = true;
    got_.state = ctx_.Err();
    child_.CloseStdin();
    if (plan_.stop) plan_.stop(child_);
    startGrace();
  }

  // As much as the pipe takes now; the rest at the next turn.
  void feed() {
    // The descriptor is non-blocking, so if the pipe takes 65536 of 100000 bytes, left_ keeps
    // 34464 and the outputs are drained meanwhile.
    const ssize_t n = ::write(child_.Stdin(), left_.data(), left_.size());
    if (n > 0) left_.remove_prefix(static_cast<std::size_t>(n));
    const bool refused = n < 0 && errno != EAGAIN && errno != EINTR;
    if (left_.empty() || refused) child_.CloseStdin();
  }

  void startGrace() {
    // The first call wins: an exit after a stop does not extend the grace.
    if (!graceEnds_) graceEnds_ = std::chrono::steady_clock::now() + plan_.grace;
  }

  std::optional<Duration> timeLeft() const {
    // After an exit or a stop the context's deadline no longer counts; an expired one would turn
    // every poll into a zero timeout.
    std::optional<Duration> left = got_.stopped || exited_ ? std::nullopt : ctx_.Remaining();
    if (graceEnds_) {
      const Duration grace = *graceEnds_ - std::chrono::steady_clock::now();
      left = left ? std::min(*left, grace) : grace;
    }
    return left;
  }

  Child& child_;
  const Context& ctx_;
  const Collect& plan_;
  std::array<Stream, 2> streams_;
  std::string_view left_;
  bool exited_ = false;
  std::optional<SteadyTime> graceEnds_;
  Collected got_;
  PipeSignalHeld pipeSignal_;
};

}  // namespace

Collected WaitCollecting(Child& child, const Context& ctx, const Collect& plan) {
  return Watch(child, ctx, plan).Run();
}

}  // namespace vantrel::base
