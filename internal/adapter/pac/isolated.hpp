// The PAC evaluator of a diagnosis: the sandbox runs in a child copy of this
// program, which the parent feeds one request, answers lookups for, and ends
// when its time is up. A fault of the engine ends only the child; every
// problem, the child's included, becomes an outcome with a sentence.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "internal/adapter/file/stream.hpp"
#include "internal/adapter/pac/bounded_lookups.hpp"
#include "internal/adapter/pac/sandbox.hpp"
#include "internal/adapter/pac/wire.hpp"
#include "internal/base/duration.hpp"

namespace vantrel::adapter::pac {

// A started child in the PAC child mode.
struct Child {
  Writer In{};                    // to its standard input; blocks no longer than its context
  std::function<void()> CloseIn{};
  std::shared_ptr<file::Stream> Out{};  // its standard output; a read fails once its context ends
  // Waits for it to end, ending it first once its context has; its exit
  // code, -1 when a signal ended it.
  std::function<int()> Wait{};
};

// Starts a child bound to ctx (it is ended when ctx ends), its standard
// error handed to `stderrSink`.
using Start = std::function<base::Result<Child>(const base::Context& ctx, Writer stderrSink)>;

// Isolated evaluation of one script per call.
struct Isolated final : Evaluator {
  pac::Start Start{};
  // The limits sent to the child; the parent answers lookups through its
  // Resolve and pins the child's clock with its Now.
  pac::Sandbox Sandbox{};
  std::string Program{};        // the version the child must carry
  base::Duration Allowance{};   // waited beyond the budget before the child is ended

  core::pac::Result Evaluate(const base::Context& ctx, std::string_view source,
                             std::string_view raw_url, std::string_view host) const override;
};

inline constexpr std::size_t firstLineLimit = 200;

// The first 4096 bytes written to a child's standard error; the rest is
// dropped, and every write reports success so the child never blocks.
class HeadWriter {
 public:
  static constexpr std::size_t kHead = 4096;
  base::Error Write(std::string_view bytes);
  std::string Head() const;

 private:
  mutable std::mutex mu_;
  std::string head_;
};

// The first line of `head` that is not blank, trimmed, cut to
// firstLineLimit bytes on a character boundary, and made safe to show.
std::string FirstLine(std::string_view head);

// What the conversation with a child came to: an accepted result, or a
// problem sentence, or neither (the child stopped answering).
struct Conversation {
  std::optional<core::pac::Result> result{};
  std::string problem{};
};

// Sends the request, answers lookups through `lookups` (may be null), and
// reads lines until one decides.
Conversation Converse(const Writer& in, file::Stream& out, const Request& request,
                      BoundedLookups* lookups, const Sandbox& limits);

// The result the child sent, when it keeps the protocol's promises.
std::optional<core::pac::Result> Accept(const core::pac::Result& sent, const Sandbox& limits);

}  // namespace vantrel::adapter::pac
