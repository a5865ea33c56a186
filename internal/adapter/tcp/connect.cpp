/*
 * Opens a TCP connection only to a place that the caller's rule permits, and sorts failures into
 * the errors of core::tcp. Connect returns a function that writes the place with Target, asks the
 * rule, dials, and wraps the stream in a StreamConnection; a failed dial goes through Classify.
 */
#include <cerrno>

#include "internal/adapter/dial/tcp.hpp"
#include "internal/adapter/tcp/tcp.hpp"
#include "internal/base/context.hpp"
#include "internal/base/ip.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::adapter::tcp {
namespace {

// Owns the dialled stream and passes Close on to it.
class StreamConnection final : public core::tcp::Connection {
 public:
  explicit StreamConnection(std::unique_ptr<dial::Stream> stream) : stream_(std::move(stream)) {}
  void Close() override { stream_->Close(); }

 private:
  std::unique_ptr<dial::Stream> stream_;
};

base::Error ClassifyErrno(int error_number) {
  switch (error_number) {
    case ECONNREFUSED:
      return core::tcp::ErrRefused;
    case ETIMEDOUT:
      return core::tcp::ErrTimeout;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
    case EADDRNOTAVAIL:
    // This machine's own refusals to route: a prohibit route (EACCES), a
    // local firewall rule (EPERM), a blackhole route (EINVAL). Nothing
    // answered, so they are no route rather than a reset.
    case EACCES:
    case EPERM:
    case EINVAL:
      return core::tcp::ErrUnreachable;
    // Whatever is not listed counts as a reset, for example ECONNRESET or EMFILE.
    default:
      return core::tcp::ErrReset;
  }
}

}  // namespace

// The deadline is tested first, then an errno carried anywhere in the error's wrapping. An error
// with neither, such as a cancellation, counts as a reset.
base::Error Classify(const base::Error& err) {
  if (base::Is(err, base::DeadlineExceeded)) return core::tcp::ErrTimeout;
  if (const auto* failure = base::As<dial::NetworkFailure>(err)) return ClassifyErrno(failure->error_number);
  return core::tcp::ErrReset;
}

base::Result<std::string> Target(std::string_view address, int port) {
  const std::optional<base::IP> ip = base::ParseIP(address);
  if (!ip) return base::Fail(base::Errorf("{} is not an IP address", base::Quote(address)));
  if (port < 1 || port > 65535) return base::Fail(base::Errorf("{} is not a port", port));
  return base::JoinHostPort(base::IPText(*ip), std::to_string(port));
}

core::tcp::Connect Connect(dial::MayReach mayReach) {
  return [mayReach = std::move(mayReach)](const base::Context& ctx, const std::string& address,
                                          int port) -> base::Result<std::unique_ptr<core::tcp::Connection>> {
    if (!mayReach) return base::Fail(core::tcp::ErrRefusedByRule);
    auto place = Target(address, port);
    // The rule returns an error, so a true value means refusal. It is asked only once Target has
    // succeeded, and the text it judges is the very one dialled below.
    if (!place || mayReach(*place)) return base::Fail(core::tcp::ErrRefusedByRule);
    auto stream = dial::DialTCP(ctx, *place);
    if (!stream) return base::Fail(Classify(stream.error()));
    return std::make_unique<StreamConnection>(std::move(*stream));
  };
}

}  // namespace vantrel::adapter::tcp
