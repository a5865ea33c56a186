// One JavaScript heap for one PAC evaluation, with the hooks the sandbox
// needs: an exchangeable clock, a fixed random source, a call-stack limit, a
// byte-counting allocator with a ceiling, and a stop that another thread may
// set and that keeps throwing until the script has fully unwound.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "duktape.h"

namespace vantrel::adapter::pac {

// Why the engine was stopped; the first reason set stays.
enum class Stop : int { None = 0, Time = 1, Memory = 2, Stack = 3 };

// Where the last value was thrown: the innermost frame that is script code.
struct ThrowSite {
  std::string source;    // the script's source name; empty for ours
  std::string function;  // "<anonymous>" when the code has no name
  long line = 0;
};

class Engine {
 public:
  static constexpr std::uint64_t kSeed = 0x2545f4914f6cdd1dULL;

  // A fresh heap with the standard globals and nothing of the engine's own;
  // nullptr when the heap cannot be made.
  static std::unique_ptr<Engine> Make(long max_stack);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  duk_context* ctx() const { return ctx_; }

  // The clock the script's Date reads (milliseconds since 1970); without one
  // the engine reads the real clock.
  void SetClock(std::function<double()> now_ms) { now_ms_ = std::move(now_ms); }
  bool UsedRandomness() const { return used_random_; }

  // From now on an allocation that would take the bytes in use past their
  // present level plus `ceiling` is refused and stops the engine for memory.
  void LimitGrowth(std::uint64_t ceiling);
  std::uint64_t BytesInUse() const { return bytes_.load(std::memory_order_relaxed); }

  // Thread-safe; the first reason wins.
  void Interrupt(Stop why);
  Stop Stopped() const { return static_cast<Stop>(stop_.load(std::memory_order_acquire)); }

  const std::optional<ThrowSite>& LastThrow() const { return last_throw_; }

  // Native functions reach their evaluation through this pointer.
  void* user = nullptr;
  static Engine& Of(duk_context* ctx);

  // Hook entry points (engine_hooks and the heap's memory functions).
  double NowMs();
  double NextRandom();  // Math.random
  double EngineRandom() { return Draw(engine_random_state_); }
  long callstack_limit() const { return max_stack_; }
  bool Reserve(std::uint64_t n);
  void Release(std::uint64_t n) { bytes_.fetch_sub(n, std::memory_order_relaxed); }
  void NoteThrow(duk_context* ctx);

 private:
  explicit Engine(long max_stack) : max_stack_(max_stack) {}
  bool Prepare();
  static double Draw(std::uint64_t& state);  // xorshift64, in [0, 1)

  duk_context* ctx_ = nullptr;
  long max_stack_;
  std::function<double()> now_ms_;
  std::uint64_t random_state_ = kSeed;
  std::uint64_t engine_random_state_ = kSeed;
  bool used_random_ = false;
  std::atomic<std::uint64_t> bytes_{0};
  std::atomic<std::uint64_t> limit_{UINT64_MAX};
  std::atomic<int> stop_{0};
  std::optional<ThrowSite> last_throw_;
};

// Runs `body` inside a protected call. True when it returned normally, with
// its one result (or undefined) on the stack top; false with the thrown
// value there instead.
bool Protected(duk_context* ctx, std::function<duk_ret_t(duk_context*)> body);

// The engine's text (CESU-8: characters past U+FFFF may come as surrogate
// pairs) as UTF-8; a lone surrogate or a stray byte becomes U+FFFD.
std::string FromEngineText(std::string_view text);

// The value at `index` in its string form (which may run script code, so
// call it under Protected), as UTF-8.
std::string TextAt(duk_context* ctx, duk_idx_t index);

}  // namespace vantrel::adapter::pac
