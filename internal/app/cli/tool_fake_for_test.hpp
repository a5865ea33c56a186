// A tool run over the fake record: standard input from a text or a
// terminal, real files through the guarded opener, and an optional raw
// terminal that plays a script of keys.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "internal/adapter/file/guard.hpp"
#include "internal/adapter/file/live.hpp"
#include "internal/app/cli/fake_environment_for_test.hpp"
#include "internal/app/cli/fault.hpp"

namespace vantrel::app::cli {

// A text handed out at most `chunk` bytes a read, then the end or `failure`.
class TextStream : public adapter::file::Stream {
 public:
  TextStream(std::string text, std::size_t chunk = 4096, base::Error failure = {})
      : text_(std::move(text)), chunk_(chunk), failure_(std::move(failure)) {}
  adapter::file::ReadResult Read(std::span<char> buf) override {
    std::size_t n = std::min({buf.size(), chunk_, text_.size() - pos_});
    std::copy_n(text_.data() + pos_, n, buf.data());
    pos_ += n;
    if (n == 0 && failure_) return {0, failure_};
    return {n, {}};
  }
  base::Error Close() override { return {}; }

 private:
  std::string text_;
  std::size_t chunk_;
  base::Error failure_;
  std::size_t pos_ = 0;
};

// What the scripted raw terminal was told.
struct KeyLog {
  int made = 0;
  int restored = 0;
  int interrupted = 0;
  base::Error restoreFailure{};
};

class ScriptedKeys : public adapter::keys::KeyTerminal {
 public:
  ScriptedKeys(std::shared_ptr<TextStream> keys, KeyLog& log) : keys_(std::move(keys)), log_(log) {}
  adapter::file::ReadResult Read(std::span<char> buf) override { return keys_->Read(buf); }
  void Interrupt() override { ++log_.interrupted; }
  base::Error Restore() override {
    ++log_.restored;
    return log_.restoreFailure;
  }

 private:
  std::shared_ptr<TextStream> keys_;
  KeyLog& log_;
};

struct ToolStdin {
  std::string text{};
  bool terminal = false;
  // With a value, the terminal is raw and plays these keys, a few at a time
  // as a person types.
  std::optional<std::string> keys{};
  std::size_t keysAtOnce = 3;
  base::Error keysFailure{};  // after the keys
  // One script for every input of a run, as one terminal serves them all.
  std::shared_ptr<TextStream> script{};
};

inline Environment ToolEnvironment(Captured& c, ToolStdin& in, KeyLog& log) {
  Environment env = FakeEnvironment(c);
  env.openFile = [](std::int64_t limit) {
    return adapter::file::Guarded(adapter::file::LiveSource, adapter::file::LiveResolve, limit, {});
  };
  env.stdin = [&in] {
    return StandardInput{std::make_unique<TextStream>(in.text),
                         in.terminal ? ErrNothingPiped : base::Error{}};
  };
  env.keys = [&in, &log](const base::Context&) -> adapter::keys::KeyTerminalPtr {
    if (!in.keys) return nullptr;
    if (!in.script)
      in.script = std::make_shared<TextStream>(*in.keys, in.keysAtOnce, in.keysFailure);
    ++log.made;
    return std::make_unique<ScriptedKeys>(in.script, log);
  };
  return env;
}

}  // namespace vantrel::app::cli
