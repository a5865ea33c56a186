// A terminal switched to reading key by key, so that a paste arrives whole
// (a terminal in line mode keeps at most 4095 bytes of a line) and nothing
// typed is echoed but what the reader chooses to show.
#pragma once

#include <memory>
#include <span>

#include "internal/adapter/file/stream.hpp"
#include "internal/base/context.hpp"
#include "internal/base/error.hpp"

namespace vantrel::adapter::keys {

class KeyTerminal {
 public:
  virtual ~KeyTerminal() = default;
  // Bytes as the keys arrive; a count of 0 is the end of input. Once the
  // context it was made under ends, its error (base::Canceled) instead.
  virtual file::ReadResult Read(std::span<char> buf) = 0;
  // The user pressed Ctrl+C, which reached no one as a signal; called after
  // Restore.
  virtual void Interrupt() = 0;
  // Sets the terminal back as it was before it was made raw.
  virtual base::Error Restore() = 0;
};

using KeyTerminalPtr = std::unique_ptr<KeyTerminal>;

// Standard input switched to raw mode, or nullptr when it is not a terminal.
// Reads end when `ctx` is cancelled; Interrupt sends the process the
// interrupt the terminal would have sent, so the one watcher counts it.
KeyTerminalPtr Raw(const base::Context& ctx);

// Puts back the attributes of a terminal that is raw at this moment, if
// any: for a process that leaves at once, on a second interrupt or on a
// signal that ends it. Safe from any thread but a signal handler.
void SetBackBeforeLeaving();

}  // namespace vantrel::adapter::keys
