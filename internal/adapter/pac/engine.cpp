/*
 * Puts a Duktape heap under the sandbox's control. Make creates the heap with the Engine as its
 * user data, and through that pointer the hooks, the allocator and the native functions find their
 * way back to it. A refused allocation, a stack overflow or another thread sets stop_, which the
 * engine polls through the Stopped hook. The rest carries things across the boundary: protected
 * calls, the site of the last throw, and engine text as UTF-8.
 */
#include "internal/adapter/pac/engine.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "internal/base/utf8.hpp"

namespace vantrel::adapter::pac {

namespace engine_hooks {
double Now(void* udata) { return static_cast<Engine*>(udata)->NowMs(); }
// The engine's own draws (sort pivots) stay deterministic without counting
// as the script's randomness; Math.random is replaced by our native.
double Random(void* udata) { return static_cast<Engine*>(udata)->EngineRandom(); }
bool Stopped(void* udata) { return static_cast<Engine*>(udata)->Stopped() != Stop::None; }
long CallstackLimit(void* udata) { return static_cast<Engine*>(udata)->callstack_limit(); }
}  // namespace engine_hooks

namespace {

// Every block carries its size in front, so frees and reallocations can be
// counted; 16 bytes keep malloc's alignment.
constexpr std::size_t kHeader = 16;

// Takes the pointer malloc gave, not the engine's, which lies kHeader bytes further on.
std::size_t& SizeOf(void* block) { return *static_cast<std::size_t*>(block); }

// Reserving comes before malloc, so a request over the limit never reaches it. The header is not
// counted: a request for 100 bytes counts 100 and takes 116.
void* Allocate(void* udata, duk_size_t size) {
  auto* e = static_cast<Engine*>(udata);
  if (!e->Reserve(size)) return nullptr;
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) {
    e->Release(size);
    return nullptr;
  }
  SizeOf(block) = size;
  return static_cast<char*>(block) + kHeader;
}

void Free(void* udata, void* ptr) {
  if (ptr == nullptr) return;
  void* block = static_cast<char*>(ptr) - kHeader;
  static_cast<Engine*>(udata)->Release(SizeOf(block));
  std::free(block);
}

// Only the difference is counted: going from 100 to 160 bytes reserves 60 first and gives them
// back if realloc fails. A shrink is released only after success, since on failure the old block
// stays valid at its old size.
void* Reallocate(void* udata, void* ptr, duk_size_t size) {
  if (ptr == nullptr) return Allocate(udata, size);
  auto* e = static_cast<Engine*>(udata);
  void* block = static_cast<char*>(ptr) - kHeader;
  const std::size_t old = SizeOf(block);
  if (size > old && !e->Reserve(size - old)) return nullptr;
  void* grown = std::realloc(block, size + kHeader);
  if (grown == nullptr) {
    if (size > old) e->Release(size - old);
    return nullptr;
  }
  if (size < old) e->Release(old - size);
  SizeOf(grown) = size;
  return static_cast<char*>(grown) + kHeader;
}

// The engine has failed in a way it cannot unwind from; only this process
// can end, and the line on standard error says why.
[[noreturn]] void Fatal(void*, const char* msg) {
  std::string line = "vantrel: the JavaScript engine failed: ";
  line += msg ? msg : "no reason given";
  line += "\n";
  (void)!::write(2, line.data(), line.size());
  ::_exit(1);
}

duk_ret_t MathRandom(duk_context* ctx) {
  duk_push_number(ctx, Engine::Of(ctx).NextRandom());
  return 1;
}

duk_ret_t ErrThrow(duk_context* ctx) {
  Engine::Of(ctx).NoteThrow(ctx);
  return 1;  // the thrown value, unchanged
}

// Tells an overflow by its message, so the two texts must match the engine's own. The property
// lookup pushes a value even when it finds nothing, hence the pop on both paths.
bool IsStackOverflow(duk_context* ctx, duk_idx_t index) {
  if (duk_get_error_code(ctx, index) != DUK_ERR_RANGE_ERROR) return false;
  if (!duk_get_prop_string(ctx, index, "message")) {
    duk_pop(ctx);
    return false;
  }
  const char* m = duk_get_string(ctx, -1);
  const bool overflow =
      m != nullptr && (std::strcmp(m, "callstack limit") == 0 || std::strcmp(m, "C stack depth limit") == 0);
  duk_pop(ctx);
  return overflow;
}

std::string StringProp(duk_context* ctx, duk_idx_t obj, const char* name) {
  duk_get_prop_string(ctx, obj, name);
  std::string out = duk_is_string(ctx, -1) ? FromEngineText(duk_get_string(ctx, -1)) : "";
  duk_pop(ctx);
  return out;
}

// Levels grow more negative toward older callers, so a frame is outermost when the next level down
// is undefined.
bool Outermost(duk_context* ctx, duk_int_t level) {
  duk_inspect_callstack_entry(ctx, level - 1);
  const bool none = duk_is_undefined(ctx, -1);
  duk_pop(ctx);
  return none;
}

}  // namespace

std::unique_ptr<Engine> Engine::Make(long max_stack) {
  std::unique_ptr<Engine> e(new Engine(std::max(1L, max_stack)));
  e->ctx_ = duk_create_heap(Allocate, Reallocate, Free, e.get(), Fatal);
  if (e->ctx_ == nullptr || !e->Prepare()) return nullptr;
  return e;
}

Engine::~Engine() {
  // The members are still alive here, which matters because destroying the heap calls Free, and
  // that updates bytes_.
  if (ctx_ != nullptr) duk_destroy_heap(ctx_);
}

Engine& Engine::Of(duk_context* ctx) {
  duk_memory_functions funcs;
  duk_get_memory_functions(ctx, &funcs);
  return *static_cast<Engine*>(funcs.udata);
}

// Installs our hooks and takes away the engine's own global, which would
// let a script reach them.
bool Engine::Prepare() {
  // Protected, since these steps can throw when memory runs out. The hook has to be set before the
  // global is deleted, while the object can still be reached by name.
  const bool ok = Protected(ctx_, [](duk_context* c) {
    duk_get_global_string(c, "Duktape");
    duk_push_c_function(c, ErrThrow, 1);
    duk_put_prop_string(c, -2, "errThrow");
    duk_pop(c);
    duk_push_global_object(c);
    duk_del_prop_string(c, -1, "Duktape");
    duk_get_prop_string(c, -1, "Math");
    duk_push_c_function(c, MathRandom, 0);
    duk_put_prop_string(c, -2, "random");
    duk_pop_2(c);
    return 0;
  });
  // Protected leaves one value on the stack whether it succeeded or not.
  duk_pop(ctx_);
  return ok;
}

double Engine::NowMs() {
  if (now_ms_) return now_ms_();
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

double Engine::Draw(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  // The shift keeps 53 bits, as many as a double holds exactly. The largest value, 2^53 - 1,
  // scaled by 2^-53 is still below 1.
  return static_cast<double>(state >> 11) * 0x1.0p-53;
}

double Engine::NextRandom() {
  used_random_ = true;
  return Draw(random_state_);
}

void Engine::LimitGrowth(std::uint64_t ceiling) {
  const std::uint64_t now = BytesInUse();
  // With 1 MiB in use and a ceiling of 64 MiB the limit is 65 MiB. A sum that would wrap becomes
  // UINT64_MAX.
  limit_.store(now > UINT64_MAX - ceiling ? UINT64_MAX : now + ceiling);
}

bool Engine::Reserve(std::uint64_t n) {
  const std::uint64_t limit = limit_.load(std::memory_order_relaxed);
  std::uint64_t cur = bytes_.load(std::memory_order_relaxed);
  do {
    // Written without cur + n, which could wrap. With a limit of 1000 and 950 in use, 50 more fit
    // exactly, while 60 are refused because 950 > 940.
    if (n > limit || cur > limit - n) {
      Interrupt(Stop::Memory);
      return false;
    }
  } while (!bytes_.compare_exchange_weak(cur, cur + n, std::memory_order_relaxed));
  return true;
}

void Engine::Interrupt(Stop why) {
  int expected = 0;
  stop_.compare_exchange_strong(expected, static_cast<int>(why), std::memory_order_acq_rel);
}

// Runs inside the engine's error-throw hook: [ ... hook-args ] with the
// thrown value at index 0.
void Engine::NoteThrow(duk_context* ctx) {
  // Noted at the throw itself, so a script that catches the error is stopped all the same.
  if (IsStackOverflow(ctx, 0)) Interrupt(Stop::Stack);
  // Cleared first, so a throw without a script frame does not keep the site of an earlier one.
  last_throw_.reset();
  // Level -1 is this hook itself.
  for (duk_int_t level = -2;; --level) {
    duk_inspect_callstack_entry(ctx, level);
    if (duk_is_undefined(ctx, -1)) {
      duk_pop(ctx);
      return;
    }
    duk_get_prop_string(ctx, -1, "function");
    // Native frames are passed over, so an error thrown in a helper is placed at the script line
    // that called it.
    if (duk_is_c_function(ctx, -1)) {
      duk_pop_2(ctx);
      continue;
    }
    ThrowSite site;
    site.function = StringProp(ctx, -1, "name");
    // The engine calls the script's top-level code "global"; it has no name.
    if (site.function == "global" && Outermost(ctx, level)) site.function.clear();
    if (site.function.empty()) site.function = "<anonymous>";
    site.source = StringProp(ctx, -1, "fileName");
    duk_get_prop_string(ctx, -2, "lineNumber");
    site.line = static_cast<long>(duk_get_int(ctx, -1));
    duk_pop_3(ctx);
    last_throw_ = std::move(site);
    return;
  }
}

bool Protected(duk_context* ctx, std::function<duk_ret_t(duk_context*)> body) {
  using Body = std::function<duk_ret_t(duk_context*)>;
  auto trampoline = [](duk_context* c, void* udata) -> duk_ret_t { return (*static_cast<Body*>(udata))(c); };
  // Asks for exactly one result: a body returning 1 hands over its top value, one returning 0
  // yields undefined.
  return duk_safe_call(ctx, trampoline, &body, 0, 1) == DUK_EXEC_SUCCESS;
}

std::string FromEngineText(std::string_view s) {
  // Gives the surrogate encoded in the three bytes at i, or 0 if there is none or too few bytes
  // are left. ED A0 BD gives 0xD000 | 0x20 << 6 | 0x3D, which is 0xD83D.
  const auto surrogate = [&](std::size_t i) -> char32_t {
    if (i + 3 > s.size() || static_cast<unsigned char>(s[i]) != 0xED) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]), b2 = static_cast<unsigned char>(s[i + 2]);
    if (b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80) return 0;
    return 0xD000 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
  };
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (const char32_t hi = surrogate(i)) {
      const char32_t lo = hi < 0xDC00 ? surrogate(i + 3) : 0;
      if (lo >= 0xDC00) {
        // A pair joins into one character: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which
        // is 0x1F600. Both halves, six bytes, are consumed.
        base::AppendRune(out, 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00));
        i += 6;
      } else {
        base::AppendRune(out, base::kRuneError);
        i += 3;
      }
      continue;
    }
    const base::Decoded d = base::DecodeRune(s.substr(i));
    base::AppendRune(out, d.rune);
    i += d.width;
  }
  return out;
}

std::string TextAt(duk_context* ctx, duk_idx_t index) {
  duk_size_t n = 0;
  // Converts the value in place, so the stack slot holds a string afterwards. The explicit length
  // keeps embedded zero bytes.
  const char* p = duk_to_lstring(ctx, index, &n);
  return FromEngineText(std::string_view(p, n));
}

}  // namespace vantrel::adapter::pac
