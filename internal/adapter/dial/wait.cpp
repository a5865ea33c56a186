/*
 * Sleeps in poll until the socket has something to report or the context ends, rechecking the
 * context after every wake-up.
 */
#include "internal/adapter/dial/wait.hpp"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include "internal/adapter/file/errors.hpp"

namespace vantrel::adapter::dial {
namespace {

int PollTimeout(const base::Context& ctx) {
  std::optional<base::Duration> left = ctx.Remaining();
  if (!left) return -1;
  // Rounds up, so 0.4 ms left sleeps for 1 ms; rounding down would give 0 and spin until the
  // deadline.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*left).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

base::Error WaitReady(const base::Context& ctx, int fd, short events) {
  while (!ctx.Done()) {
    pollfd fds[2] = {{fd, events, 0}, {ctx.WakeFd(), POLLIN, 0}};
    const int rc = ::poll(fds, 2, PollTimeout(ctx));
    if (rc < 0 && errno != EINTR) return base::Errorf("waiting on a socket failed: {}", file::ErrnoText(errno));
    // A wake-up from the context's descriptor alone falls through to the loop condition, which
    // then sees whether the context is done.
    if (rc > 0 && fds[0].revents != 0) return {};
  }
  return ctx.Err();
}

}  // namespace vantrel::adapter::dial
