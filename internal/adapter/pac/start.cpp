#include "internal/adapter/pac/start.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "internal/base/errno_text.hpp"
#include "internal/base/spawn.hpp"

namespace vantrel::adapter::pac {
namespace {

using namespace std::chrono_literals;

// After the child's exit its standard error may still hold words.
constexpr base::Duration kPipeGrace = 1s;
// The largest pipe an unprivileged process may ask for by default.
constexpr int kRequestPipe = 1 << 20;

// Milliseconds poll may wait: the context's time left, rounded up.
int PollTimeout(const base::Context& ctx) {
  auto left = ctx.Remaining();
  if (!left) return -1;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*left).count();
  return static_cast<int>(std::min<std::int64_t>(ms, 1 << 30));
}

// Nothing once fd is ready, the context's error once it has ended.
base::Error Ready(const base::Context& ctx, int fd, short events) {
  while (true) {
    if (ctx.Done()) return ctx.Err();
    std::array<pollfd, 2> fds{pollfd{fd, events, 0}, pollfd{ctx.WakeFd(), POLLIN, 0}};
    const int n = ::poll(fds.data(), fds.size(), PollTimeout(ctx));
    if (n < 0 && errno != EINTR) return base::Errorf("poll: {}", base::ErrnoText(errno));
    if (n > 0 && fds[0].revents != 0) return {};
  }
}

// The running child and what the parent keeps of it.
class Process {
 public:
  Process(base::Context ctx, base::Child child, Writer sink)
      : ctx_(std::move(ctx)), child_(std::move(child)), stop_(::eventfd(0, EFD_CLOEXEC)) {
    drain_ = std::thread([this, sink = std::move(sink)] { Drain(sink); });
  }
  ~Process() {
    if (!code_) child_.EndTree();
    (void)Wait();
    if (stop_ >= 0) ::close(stop_);
  }

  base::Error Write(std::string_view text) {
    const int fd = child_.Stdin();
    while (!text.empty()) {
      const ssize_t n = ::write(fd, text.data(), text.size());
      if (n >= 0) {
        text.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return base::Errorf("write to the PAC child: {}", base::ErrnoText(errno));
      if (base::Error err = Ready(ctx_, fd, POLLOUT)) return err;
    }
    return {};
  }

  file::ReadResult Read(std::span<char> buffer) {
    const int fd = child_.Stdout();
    while (true) {
      if (base::Error err = Ready(ctx_, fd, POLLIN)) return {0, err};
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n >= 0) return {static_cast<std::size_t>(n), {}};
      if (errno != EINTR && errno != EAGAIN) {
        return {0, base::Errorf("read from the PAC child: {}", base::ErrnoText(errno))};
      }
    }
  }

  void CloseIn() { child_.CloseStdin(); }

  int Wait() {
    if (code_) return *code_;
    if (Ready(ctx_, child_.PidFd(), POLLIN)) child_.EndTree();
    code_ = child_.Wait();
    {
      std::unique_lock lock(mu_);
      drained_cv_.wait_for(lock, kPipeGrace, [this] { return drained_; });
    }
    const std::uint64_t one = 1;
    if (stop_ >= 0) (void)::write(stop_, &one, sizeof one);
    if (drain_.joinable()) drain_.join();
    return *code_;
  }

 private:
  // Runs until the child's standard error ends or Wait gives up on it.
  void Drain(const Writer& sink) {
    std::array<char, 4096> buffer{};
    while (true) {
      std::array<pollfd, 2> fds{pollfd{child_.Stderr(), POLLIN, 0}, pollfd{stop_, POLLIN, 0}};
      if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
      if (fds[1].revents != 0) break;
      if (fds[0].revents == 0) continue;
      const ssize_t n = ::read(child_.Stderr(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      (void)sink(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    std::lock_guard lock(mu_);
    drained_ = true;
    drained_cv_.notify_all();
  }

  base::Context ctx_;
  base::Child child_;
  int stop_;
  std::thread drain_;
  std::mutex mu_;
  std::condition_variable drained_cv_;
  bool drained_ = false;
  std::optional<int> code_;
};

class Output final : public file::Stream {
 public:
  explicit Output(std::shared_ptr<Process> p) : p_(std::move(p)) {}
  file::ReadResult Read(std::span<char> buf) override { return p_->Read(buf); }
  base::Error Close() override { return {}; }

 private:
  std::shared_ptr<Process> p_;
};

}  // namespace

Start StartChild(std::string executable) {
  return [executable](const base::Context& ctx, Writer sink) -> base::Result<Child> {
    if (ctx.Done()) return base::Fail(ctx.Err());
    // The child needs no variable, and ours may hold proxy passwords.
    auto child = base::Spawn(base::SpawnRequest{.executable = executable,
                                                .arguments = {"--pac-sandbox"},
                                                .environment = std::vector<std::string>{},
                                                .stdin_pipe = true});
    if (!child) return base::Fail(child.error());
    const int in = child->Stdin();
    (void)::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) | O_NONBLOCK);
    // A large script then crosses in a few writes rather than one for every
    // 64 KiB, each waiting for the child to be scheduled; where the system
    // refuses the size, the default pipe only costs time.
    (void)::fcntl(in, F_SETPIPE_SZ, kRequestPipe);
    auto p = std::make_shared<Process>(ctx, std::move(*child), std::move(sink));
    return Child{
        .In = [p](std::string_view text) { return p->Write(text); },
        .CloseIn = [p] { p->CloseIn(); },
        .Out = std::make_shared<Output>(p),
        .Wait = [p] { return p->Wait(); },
    };
  };
}

}  // namespace vantrel::adapter::pac
