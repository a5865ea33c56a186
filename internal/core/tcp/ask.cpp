/*
 * Decides whether a name's addresses can be reached over TCP. Ask() checks the supplied
 * operations, fetches the addresses, runs TryOne() for each through fanout::Over, and passes the
 * filled findings to Grade(). Grade() counts the outcomes and picks Pass, Fail or Unknown, and
 * ProgramsRefused() may first turn a partial success into a Fail. Unknown is kept for runs that
 * could not establish an answer, so a limit of the run is not reported as a fault of the
 * addresses.
 */
#include "internal/core/tcp/tcp.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "internal/core/fanout/over.hpp"
#include "internal/core/tcp/attempt.hpp"

namespace vantrel::core::tcp {
namespace {

using report::ConnectOutcome;
using status::Reason;
using status::Status;

// Where the system's addresses came from, when that was not DNS.
std::string FromNote(const resolve::SystemView& system) {
  if (system.From.empty()) return {};
  return fmt::format(" - this system takes its address(es) for the name from {}, where the name stands, not from DNS",
                     system.From);
}

// Leaves both lists unset rather than empty, because no attempt results are being reported.
Result Unknown(Reason reason, std::string detail) {
  return Result{Status::Unknown, std::move(reason), std::move(detail), std::nullopt, std::nullopt};
}

// The first missing operation, in the order the layer needs them.
std::string Unusable(const Input& in) {
  if (!in.Connect) return "no way to open a connection was supplied, so nothing about reachability was established";
  if (!in.Now) return "no clock was supplied, so the time each attempt took could not be established";
  if (!in.Addresses) {
    return "no way to learn the addresses was supplied, so this layer could not know what to connect to";
  }
  return {};
}

// The system's addresses were all tried and none connected, while some that
// only another resolver gives did: programs, which use the system's, fail.
std::optional<Result> ProgramsRefused(const std::optional<resolve::SystemView>& system,
                                      const std::vector<report::Finding>& findings,
                                      const std::vector<std::string>& connected) {
  // Without a system address to judge, or without a connection elsewhere, the ordinary grading
  // applies.
  if (!system || system->Addresses.empty() || connected.empty()) return std::nullopt;
  auto programs = [&](const std::string& a) {
    return std::ranges::find(system->Addresses, a) != system->Addresses.end();
  };
  for (const report::Finding& f : findings) {
    const report::TCPConnect& c = *f.TCPConnect;
    // One system address that connected, or that was never really tried, is enough to withdraw
    // this verdict. Addresses outside the system's list are passed over.
    if (programs(c.Address) && (!c.Outcome.Reached() || c.Outcome == ConnectOutcome::Connected)) return std::nullopt;
  }
  std::string detail = fmt::format(
      "none of the {} address(es) this system resolves the name to accepted a connection; {} address(es) only "
      "another resolver gives did (this system's: {}; another resolver's: {})",
      system->Addresses.size(), connected.size(), fmt::join(system->Addresses, ", "), fmt::join(connected, ", "));
  return Result{Status::Fail, {}, detail + FromNote(*system), findings, connected};
}

Result Grade(const std::vector<std::string>& addresses, const std::optional<resolve::SystemView>& system,
             std::vector<report::Finding> findings) {
  std::vector<std::string> connected;
  int skipped = 0, refused = 0;
  for (const report::Finding& f : findings) {
    const ConnectOutcome& outcome = f.TCPConnect->Outcome;
    if (outcome == ConnectOutcome::Connected) connected.push_back(f.TCPConnect->Address);
    if (outcome == ConnectOutcome::NotAttempted) ++skipped;
    if (outcome == ConnectOutcome::RefusedByRule) ++refused;
  }
  const int all = static_cast<int>(addresses.size());
  if (std::optional<Result> failed = ProgramsRefused(system, findings, connected)) return std::move(*failed);
  if (!connected.empty()) {
    std::string detail = fmt::format("{} of {} address(es) accepted a connection{}", connected.size(), all,
                                     FamilyNote(addresses));
    return Result{Status::Pass, {}, std::move(detail), std::move(findings), std::move(connected)};
  }
  // One untried address rules out a Fail, since it might have accepted: two refused by the peer
  // and one skipped is Unknown.
  if (skipped + refused > 0) {
    return Result{Status::Unknown, status::ReasonForNothingAttempted(skipped),
                  NotFinishedDetail(skipped, refused, all), std::move(findings), std::nullopt};
  }
  std::string detail = fmt::format("none of the {} address(es) this name resolved to accepted a connection{}",
                                   all, FamilyNote(addresses));
  if (system) detail += FromNote(*system);
  // The empty connected list says that every address was tried and none accepted, unlike the unset
  // list of an Unknown.
  return Result{Status::Fail, {}, std::move(detail), std::move(findings), std::vector<std::string>{}};
}

}  // namespace

Result Ask(const base::Context& ctx, const Input& in) {
  if (std::string missing = Unusable(in); !missing.empty()) return Unknown(Reason::ProbeError, missing);
  const report::OptionalList<std::string> addresses = in.Addresses();
  // An unset list means the addresses were never established, while an empty one means the name
  // resolved to none; each gets its own detail.
  if (!addresses) {
    return Unknown(Reason::NothingToCheck,
                   "the layer before this one established no addresses, so there was nothing to connect to");
  }
  if (addresses->empty()) {
    return Unknown(Reason::NothingToCheck, "the name resolved to no address, so there was nothing to connect to");
  }
  // Sized before the attempts start, so each writes only its own slot and the findings keep
  // address order whichever attempt ends first.
  std::vector<report::Finding> findings(addresses->size());
  base::Error fell = fanout::Over(static_cast<int>(addresses->size()), [&](int i) {
    const auto n = static_cast<std::size_t>(i);
    findings.at(n) = TryOne(ctx, in, addresses->at(n));
  });
  // Grade() reads TCPConnect from every finding, so it must not see slots that a failed attempt
  // left blank.
  if (fell) return Unknown(Reason::ProbeError, fmt::format("this layer could not finish: {}", fell));
  // System is optional, unlike the operations checked at the top, and is asked only after the
  // attempts are over.
  return Grade(*addresses, in.System ? in.System() : std::nullopt, std::move(findings));
}

}  // namespace vantrel::core::tcp
