/*
 * Runs the raw-mode terminal against a pseudo-terminal: the test plays the keyboard on the master
 * end, while the slave end takes the place of descriptor 0, the one the terminal code reads and
 * switches. The slave's attributes are captured beforehand and compared once the terminal is set
 * back, by Restore or by SetBackBeforeLeaving. Descriptor 0 belongs to the whole process, so each
 * test swaps it only for the length of a scope.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "internal/adapter/keys/key_terminal.hpp"

namespace vantrel::adapter::keys {
namespace {

// Puts `fd` on standard input for the test's length, then the old one back.
class OnStandardInput {
 public:
  // The initializer runs before the body, so the old descriptor 0 is duplicated before dup2
  // replaces it.
  explicit OnStandardInput(int fd) : saved_(::dup(0)) { ::dup2(fd, 0); }
  ~OnStandardInput() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(RawTerminal, NoneWhenStandardInputIsNotATerminal) {
  int null = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  OnStandardInput in(null);
  ::close(null);
  EXPECT_EQ(Raw(base::Context::Background()), nullptr);
}

TEST(RawTerminal, ReadsKeysHiddenAndSetsTheTerminalBack) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios before {};
  ASSERT_EQ(::tcgetattr(slave, &before), 0);
  {
    OnStandardInput in(slave);
    base::CancelScope scope = base::WithCancel(base::Context::Background());
    // Declared after `in` and so destroyed before it, while descriptor 0 is still the slave that
    // the destructor may have to restore.
    KeyTerminalPtr keys = Raw(scope.ctx());
    ASSERT_NE(keys, nullptr);

    struct termios raw {};
    ASSERT_EQ(::tcgetattr(slave, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);

    // Ctrl+C and a carriage return arrive as bytes, not as a signal or a
    // line feed.
    ASSERT_EQ(::write(master, "a\x03\r", 3), 3);
    char buf[8];
    file::ReadResult r = keys->Read(buf);
    ASSERT_FALSE(r.err);
    EXPECT_EQ(std::string(buf, r.count), "a\x03\r");

    scope.Cancel();
    // The three bytes are already taken, so this Read would wait for more if cancelling did not
    // end it.
    EXPECT_TRUE(base::Is(keys->Read(buf).err, base::Canceled));
    EXPECT_FALSE(keys->Restore());
  }
  struct termios after {};
  ASSERT_EQ(::tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  ::close(master);
  ::close(slave);
}

TEST(RawTerminal, LeavingAtOnceSetsARawTerminalBack) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios before {};
  ASSERT_EQ(::tcgetattr(slave, &before), 0);
  {
    OnStandardInput in(slave);
    KeyTerminalPtr keys = Raw(base::Context::Background());
    ASSERT_NE(keys, nullptr);
    SetBackBeforeLeaving();
    struct termios now {};
    ASSERT_EQ(::tcgetattr(slave, &now), 0);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    // Nothing is left to restore afterwards.
    EXPECT_FALSE(keys->Restore());
  }
  ::close(master);
  ::close(slave);
}

}  // namespace
}  // namespace vantrel::adapter::keys
