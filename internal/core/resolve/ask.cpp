#include "internal/core/resolve/resolve.hpp"

#include <algorithm>

#include "internal/base/ip.hpp"
#include "internal/core/dnsmsg/dnsmsg.hpp"
#include "internal/core/resolve/walk.hpp"

namespace vantrel::core::resolve {
namespace {

using status::Reason;
using status::Status;

// The first missing port, as the sentence the layer answers with.
std::string unusable(const Input& in) {
  if (!in.Exchange) return "no way to send a query was supplied, so nothing about name resolution was established";
  if (!in.QueryID) {
    return "no source of query identifiers was supplied, and a predictable identifier would make an off-path "
           "answer undetectable";
  }
  if (!in.Now) return "no clock was supplied, so the time each answer took could not be established";
  return {};
}

std::string noResolverDetail(const Input& in) {
  if (in.ResolversError) {
    return fmt::format("the resolvers this machine uses could not be read, so there was nobody to ask: {}",
                       in.ResolversError);
  }
  return "this machine lists no DNS resolver we could find, so there was nobody to ask";
}

// Every resolver for every record type, in order; the time left is shared
// over what is still to be asked, the system lookup included.
std::vector<report::Finding> askEveryResolver(const base::Context& ctx, const Input& in, Tallies& t) {
  std::vector<report::Finding> findings;
  int sent = 0;
  for (const std::string& resolver : in.Resolvers) {
    for (dnsmsg::Type type : dnsmsg::AllTypes()) {
      Asked asked = askOne(ctx, in, resolver, type, t.total - sent);
      t.Count(asked.finding);
      if (asked.truncated) ++t.truncated;
      findings.push_back(std::move(asked.finding));
      ++sent;
    }
  }
  return findings;
}

// The system view's finding, carrying how it compares with the direct one.
report::Finding systemView(const base::Context& ctx, const Input& in, Tallies& t,
                           const std::vector<std::string>& direct) {
  t.systemAsked = true;
  report::Finding system = askSystem(ctx, in, /*queriesLeft=*/1);  // the last to be asked
  t.Count(system);
  t.systemAnswered = system.NameResolution->NoAnswer.Empty();
  // A truncated direct list may be short, so it is not compared.
  if (!in.Resolvers.empty() && t.truncated == 0) {
    t.divergence = classify(direct, report::Listed(system.NameResolution->Addresses), t.direct > 0,
                            t.systemAnswered);
    system.NameResolution->Divergence = t.divergence;
  }
  return system;
}

Result walk(const base::Context& ctx, const Input& in) {
  if (std::string missing = unusable(in); !missing.empty()) {
    return Result{Status::Unknown, Reason::ProbeError, std::move(missing), std::nullopt, std::nullopt};
  }
  if (std::optional<base::IP> ip = base::ParseIP(in.Name)) {
    return Result{Status::Unknown, Reason::NothingToCheck,
                  "the target was given as an address rather than a name, so there was nothing to resolve - the "
                  "address itself is passed on to the layers below",
                  std::nullopt, std::vector<std::string>{base::IPText(*ip)}};
  }
  if (in.Resolvers.empty() && !in.System) {
    return Result{Status::Unknown, Reason::NothingToCheck, noResolverDetail(in), std::nullopt, std::nullopt};
  }

  Tallies t;
  t.total = static_cast<int>(in.Resolvers.size() * dnsmsg::AllTypes().size()) + (in.System ? 1 : 0);
  std::vector<report::Finding> findings = askEveryResolver(ctx, in, t);
  if (in.System) findings.push_back(systemView(ctx, in, t, unionOf(findings)));
  return verdictFor(in, t, std::move(findings));
}

}  // namespace

const base::Error ErrRefused = base::Error::New("this resolver is not in the set of places this run may connect to");
const base::Error ErrTimeout = base::Error::New("nothing came back before the deadline");

bool NameSources::ConsultsHostsFile() const { return std::ranges::find(Order, "files") != Order.end(); }

void Tallies::Count(const report::Finding& f) {
  const report::NoAnswer& why = f.NameResolution->NoAnswer;
  if (why.Empty()) {
    if (f.NameResolution->View == report::ResolutionView::Direct) ++direct;
    return;
  }
  ++seen[why.String()];
}

int Tallies::Seen(const report::NoAnswer& why) const {
  auto it = seen.find(why.String());
  return it == seen.end() ? 0 : it->second;
}

Result Ask(const base::Context& ctx, const Input& in) {
  Result r = walk(ctx, in);
  if (!r.Addresses && r.Findings) r.Addresses = unionOf(*r.Findings);
  return r;
}

}  // namespace vantrel::core::resolve
