// Layer L3, TCP: whether each address the name resolved to accepts a
// connection. Every live operation comes in through Input; an absent one
// makes the layer answer for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "internal/base/context.hpp"
#include "internal/base/duration.hpp"
#include "internal/base/error.hpp"
#include "internal/base/instant.hpp"
#include "internal/core/report/finding.hpp"
#include "internal/core/resolve/resolve.hpp"
#include "internal/core/status/status.hpp"

namespace vantrel::core::tcp {

// The ways one connection can fail, compared by identity through wrapping.
// A live Connect returns one of them or an error that wraps one.
extern const base::Error ErrRefusedByRule;  // the run's own rule refused the place
extern const base::Error ErrRefused;
extern const base::Error ErrTimeout;
extern const base::Error ErrReset;
extern const base::Error ErrUnreachable;

// An open connection; the layer only closes it.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual void Close() = 0;
};

using Connect = std::function<base::Result<std::unique_ptr<Connection>>(
    const base::Context& ctx, const std::string& address, int port)>;

struct Input {
  // What to connect to; called once. Absent: the layer before established
  // nothing; empty: it established that there is nothing.
  std::function<report::OptionalList<std::string>()> Addresses{};
  // What programs on this machine resolve the name to, among Addresses;
  // called once, may be absent or answer none. When it names addresses and
  // none of them connects, the layer fails whatever else connected.
  std::function<std::optional<resolve::SystemView>()> System{};
  int Port = 0;
  tcp::Connect Connect{};
  base::Clock Now{};
  base::Duration PerAddress{0};
};

struct Result {
  status::Status Status{};
  status::Reason Reason{};
  std::string Detail{};
  report::OptionalList<report::Finding> Findings{};
  // The addresses that accepted a connection, in attempt order; absent on
  // every UNKNOWN answer.
  report::OptionalList<std::string> Connected{};
};

// The layer's entry; it never fails, every obstacle becomes a status.
Result Ask(const base::Context& ctx, const Input& in);

}  // namespace vantrel::core::tcp
