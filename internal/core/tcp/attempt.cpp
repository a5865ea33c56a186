/*
 * Makes one connection attempt and turns its result into a finding, and words the details that the
 * grading code adds. TryOne() works out the time limit, connects under it, closes whatever opened,
 * and hands the error and the elapsed time to OutcomeFor() and FindingFor(). FamilyNote() and
 * NotFinishedDetail() only build text. Nothing here keeps state between calls, so attempts can run
 * side by side if the supplied operations allow it.
 */
#include "internal/core/tcp/attempt.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "internal/base/ip.hpp"
#include "internal/core/fanout/limit.hpp"
#include "internal/core/status/not_finished.hpp"

namespace vantrel::core::tcp {
namespace {

using report::ConnectOutcome;

// The first match decides. Errors that match no sentinel count as Reset, so an unfamiliar failure
// still gets an outcome.
ConnectOutcome OutcomeFor(const base::Error& err) {
  if (!err) return ConnectOutcome::Connected;
  if (base::Is(err, ErrRefusedByRule)) return ConnectOutcome::RefusedByRule;
  if (base::Is(err, ErrRefused)) return ConnectOutcome::Refused;
  if (base::Is(err, ErrTimeout)) return ConnectOutcome::Timeout;
  if (base::Is(err, ErrUnreachable)) return ConnectOutcome::Unreachable;
  return ConnectOutcome::Reset;
}

report::Finding FindingFor(const std::string& address, int port, const ConnectOutcome& outcome,
                           base::Duration took) {
  // An attempt never made took no time, and a clock that ran backwards is
  // read as no time.
  const std::int64_t ms = outcome.Reached() ? std::max<long long>(0, base::Milliseconds(took)) : 0;
  report::Finding f{.Kind = report::FindingKind::TCPConnect,
                    .Summary = fmt::format("{} on port {}: {}", address, port, outcome.Meaning()),
                    .Source = report::Source::Detected};
  f.TCPConnect = report::TCPConnect{.Address = address, .Port = port, .Outcome = outcome, .DurationMS = ms};
  return f;
}

}  // namespace

report::Finding TryOne(const base::Context& ctx, const Input& in, const std::string& address) {
  const base::Duration limit = fanout::LimitFor(ctx, in.PerAddress);
  // Zero means no time is left, a positive limit is applied below, and a negative one means there
  // is no limit to add.
  if (limit == base::Duration::zero()) {
    return FindingFor(address, in.Port, ConnectOutcome::NotAttempted, {});
  }
  // Declared out here because attemptCtx may refer to its context, which must live until Connect
  // returns.
  std::optional<base::CancelScope> own;
  if (limit > base::Duration::zero()) own.emplace(base::WithTimeout(ctx, limit));
  const base::Context& attemptCtx = own ? own->ctx() : ctx;

  const base::Instant start = in.Now();
  auto connection = in.Connect(attemptCtx, address, in.Port);
  // Read before closing, so the duration covers the connect alone.
  const base::Instant end = in.Now();
  base::Error err;
  if (connection) {
    // A success that holds a null pointer still counts as connected; there is just nothing to
    // close.
    if (*connection) (*connection)->Close();
  } else {
    err = connection.error();
  }
  return FindingFor(address, in.Port, OutcomeFor(err), end.Sub(start));
}

std::string FamilyNote(const std::vector<std::string>& addresses) {
  int v4 = 0, v6 = 0;
  for (const std::string& a : addresses) {
    // Text that is not an IP address counts towards neither family.
    if (!base::ParseIP(a)) continue;
    // By the text's form: an IPv4-mapped IPv6 address counts as IPv6.
    ++(a.find(':') == std::string::npos ? v4 : v6);
  }
  // The note is given only for a mix: two IPv4 and one IPv6 give ", across 2 IPv4 and 1 IPv6",
  // where the leading comma lets callers append it directly.
  if (v4 == 0 || v6 == 0) return {};
  return fmt::format(", across {} IPv4 and {} IPv6", v4, v6);
}

std::string NotFinishedDetail(int skipped, int refused, int all) {
  // Skipped and refused share one wording, since in both cases no connection was tried; the shared
  // function adds the causes.
  return status::NotFinishedDetail({.found = "no address accepted a connection",
                                    .doing = "trying",
                                    .skipped = "were never tried",
                                    .refused = "were never tried",
                                    .about = "those addresses"},
                                   skipped, refused, all);
}

}  // namespace vantrel::core::tcp
