#include "internal/adapter/dial/detached.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "internal/adapter/dial/wait.hpp"
#include "internal/adapter/file/errors.hpp"

namespace vantrel::adapter::dial {
namespace {

// Shared by the caller and the thread; whichever lets go last closes it.
struct Completion {
  int fd = -1;
  std::atomic<bool> finished{false};

  ~Completion() {
    if (fd >= 0) ::close(fd);
  }
  void Finish() {
    finished.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
  }
};

}  // namespace

base::Error RunDetached(const base::Context& ctx, std::function<void()> work) {
  if (ctx.Done()) return ctx.Err();
  auto done = std::make_shared<Completion>();
  done->fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (done->fd < 0) {
    return base::Errorf("no descriptor could be had to wait for a lookup: {}", file::ErrnoText(errno));
  }
  try {
    // Nothing joins this thread: it may outlive the caller and even the
    // process's wish to end, holding only its own share of `done`.
    std::thread([done, work = std::move(work)] {
      work();
      done->Finish();
    }).detach();
  } catch (const std::system_error& e) {
    return base::Errorf("no thread could be started for a lookup: {}", e.what());
  }
  while (!done->finished.load(std::memory_order_acquire)) {
    if (base::Error err = WaitReady(ctx, done->fd, POLLIN)) return err;
  }
  return {};
}

}  // namespace vantrel::adapter::dial
