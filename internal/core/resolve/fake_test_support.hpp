// Fakes for the layer's ports: an exchange keyed by (resolver, record type)
// that answers with replies built for the query it was given, a platform
// resolver with a fixed answer, and a clock that steps on every reading.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "internal/core/dnsmsg/reply_builder_test_support.hpp"
#include "internal/core/resolve/resolve.hpp"

namespace vantrel::core::resolve::testing {

using Bytes = std::vector<std::uint8_t>;
using dnsmsg::testing::ReplyBuilder;

// How one resolver answers one question: given the query's id and name.
using Reply = std::function<base::Result<Bytes>(std::uint16_t id, const std::string& name)>;

inline Bytes V4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) { return {a, b, c, d}; }

// A NOERROR (or `code`) reply carrying `records` of the asked type.
inline Reply Answers(dnsmsg::Type type, std::vector<Bytes> records, std::uint8_t code = 0) {
  return [=](std::uint16_t id, const std::string& name) -> base::Result<Bytes> {
    ReplyBuilder b(id);
    b.Code(code).Question(name, type);
    for (const Bytes& r : records) b.Answer(type, r);
    return b.Bytes();
  };
}
inline Reply NXDomain(dnsmsg::Type type) { return Answers(type, {}, 3); }
inline Reply Fails(base::Error err) {
  return [=](std::uint16_t, const std::string&) -> base::Result<Bytes> { return base::Fail(err); };
}

struct FakeExchange {
  std::map<std::pair<std::string, std::uint16_t>, Reply> replies;
  // Every call: resolver, record type, and the time its context had left.
  struct Call {
    std::string resolver;
    std::uint16_t type;
    std::optional<base::Duration> remaining;
  };
  std::vector<Call> calls;

  void Set(const std::string& resolver, dnsmsg::Type type, Reply r) { replies[{resolver, type.value}] = std::move(r); }

  Exchange Port() {
    return [this](const base::Context& ctx, const std::string& resolver,
                  std::span<const std::uint8_t> query) -> base::Result<Bytes> {
      const std::uint16_t type = static_cast<std::uint16_t>(query[query.size() - 4] << 8 | query[query.size() - 3]);
      calls.push_back({resolver, type, ctx.Remaining()});
      auto it = replies.find({resolver, type});
      if (it == replies.end()) return base::Fail(base::Error::New("no such fake"));
      return it->second(*dnsmsg::ID(query), NameOf(query));
    };
  }

  static std::string NameOf(std::span<const std::uint8_t> query) {
    std::string name;
    for (std::size_t off = 12; query[off] != 0; off += 1 + query[off]) {
      if (!name.empty()) name += '.';
      name.append(reinterpret_cast<const char*>(&query[off + 1]), query[off]);
    }
    return name;
  }
};

// A clock that moves on by `step` at every reading.
inline base::Clock SteppingClock(base::Duration step) {
  auto now = std::make_shared<base::Instant>(base::Instant::FromUnix(1'800'000'000));
  return [now, step] {
    base::Instant t = *now;
    *now = now->Add(step);
    return t;
  };
}

}  // namespace vantrel::core::resolve::testing
