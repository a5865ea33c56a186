#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "internal/adapter/dial/wait.hpp"
#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/keys/key_terminal.hpp"

namespace vantrel::adapter::keys {
namespace {

constexpr int kTerminal = 0;

// The attributes to put back when the process leaves while raw. Written
// before `raw` is set and only read while it is. The lock keeps a setting
// back on the signal thread from ending the process halfway through one on
// the reading thread.
struct termios saved {};
std::atomic<bool> raw{false};
std::mutex setting_back;

class RawTerminal : public KeyTerminal {
 public:
  explicit RawTerminal(base::Context ctx) : ctx_(std::move(ctx)) {}
  ~RawTerminal() override { (void)Restore(); }

  file::ReadResult Read(std::span<char> buf) override {
    for (;;) {
      if (base::Error err = dial::WaitReady(ctx_, kTerminal, POLLIN)) return {0, err};
      ssize_t n = ::read(kTerminal, buf.data(), buf.size());
      if (n >= 0) return {static_cast<std::size_t>(n), {}};
      if (errno == EINTR || errno == EAGAIN) continue;
      return {0, base::Errorf("reading the terminal: {}", file::ErrnoText(errno))};
    }
  }

  void Interrupt() override { ::kill(::getpid(), SIGINT); }

  base::Error Restore() override {
    std::lock_guard lock(setting_back);
    if (!raw.exchange(false)) return {};
    if (::tcsetattr(kTerminal, TCSADRAIN, &saved) != 0) {
      return base::Errorf("tcsetattr: {}", file::ErrnoText(errno));
    }
    return {};
  }

 private:
  base::Context ctx_;
};

}  // namespace

KeyTerminalPtr Raw(const base::Context& ctx) {
  struct termios now {};
  if (::tcgetattr(kTerminal, &now) != 0 || raw.load()) return nullptr;
  saved = now;
  struct termios keys = now;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  keys.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  raw.store(true);
  // TCSADRAIN keeps what was typed ahead; TCSAFLUSH would drop a paste
  // that arrived before the prompt.
  if (::tcsetattr(kTerminal, TCSADRAIN, &keys) != 0) {
    raw.store(false);
    return nullptr;
  }
  return std::make_unique<RawTerminal>(ctx);
}

void SetBackBeforeLeaving() {
  std::lock_guard lock(setting_back);
  if (raw.exchange(false)) (void)::tcsetattr(kTerminal, TCSANOW, &saved);
}

}  // namespace vantrel::adapter::keys
