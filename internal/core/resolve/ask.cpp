/*
 * Resolves one name in two ways, by direct queries to the listed resolvers and by the system
 * lookup, and merges both into a single Result. Ask calls Walk, which turns away input it cannot
 * work with, sends the direct queries, runs the system lookup and hands the findings to
 * VerdictFor. One Tallies is passed by reference through these steps, so its total must be set
 * before the first query and its counts must be complete before the verdict. The system lookup
 * comes last because its comparison needs the finished direct list.
 */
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
std::string Unusable(const Input& in) {
  if (!in.Exchange) return "no way to send a query was supplied, so nothing about name resolution was established";
  if (!in.QueryID) {
    return "no source of query identifiers was supplied, and a predictable identifier would make an off-path "
           "answer undetectable";
  }
  if (!in.Now) return "no clock was supplied, so the time each answer took could not be established";
  return {};
}

// Reached only with an empty resolver list and no system lookup. A read error takes precedence,
// because an unreadable list is not the same as an empty one.
std::string NoResolverDetail(const Input& in) {
  if (in.ResolversError) {
    return fmt::format("the resolvers this machine uses could not be read, so there was nobody to ask: {}",
                       in.ResolversError);
  }
  return "this machine lists no DNS resolver we could find, so there was nobody to ask";
}

// A reply that tells something about the name, as against a resolver that
// failed to answer (SERVFAIL, REFUSED, ...).
bool SpeaksAboutTheName(const std::string& code) {
  return code == "NOERROR" || code == "NODATA" || code == "NXDOMAIN";
}

// Every resolver for every record type, in order; the time left is shared
// over what is still to be asked, the system lookup included.
std::vector<report::Finding> AskEveryResolver(const base::Context& ctx, const Input& in, Tallies& t) {
  std::vector<report::Finding> findings;
  int sent = 0;
  for (const std::string& resolver : in.Resolvers) {
    std::size_t spoke = 0;
    bool nxdomain = false;
    for (dnsmsg::Type type : dnsmsg::AllTypes()) {
      // The last argument counts this query and those still to come: with 2 resolvers, 2 types and
      // a system lookup, total is 5 and the calls pass 5, 4, 3 and 2, leaving 1 for the system.
      Asked asked = AskOne(ctx, in, resolver, type, t.total - sent);
      t.Count(asked.finding);
      if (asked.truncated) ++t.truncated;
      const std::string& code = asked.finding.NameResolution->ResponseCode;
      if (SpeaksAboutTheName(code)) ++spoke;
      nxdomain = nxdomain || code == "NXDOMAIN";
      findings.push_back(std::move(asked.finding));
      ++sent;
    }
    // A single resolver has to settle the name: either one NXDOMAIN, or a telling reply for every
    // type. NODATA for one type and a timeout for the other leaves spoke at 1 of 2, which settles
    // nothing.
    t.directSaidSo = t.directSaidSo || nxdomain || spoke == dnsmsg::AllTypes().size();
  }
  return findings;
}

// The system view's finding, carrying how it compares with the direct one.
SystemAsked CompareSystemView(const base::Context& ctx, const Input& in, Tallies& t,
                              const std::vector<std::string>& direct) {
  t.systemAsked = true;
  SystemAsked asked = AskSystem(ctx, in, /*queriesLeft=*/1);  // the last to be asked
  report::Finding& system = asked.finding;
  t.Count(system);
  t.systemAnswered = system.NameResolution->NoAnswer.Empty();
  // A truncated direct list may be short, so it is not compared.
  if (!in.Resolvers.empty() && t.truncated == 0) {
    t.divergence = Classify(direct, report::Listed(system.NameResolution->Addresses), t.directSaidSo,
                            t.systemAnswered);
    system.NameResolution->Divergence = t.divergence;
  }
  return asked;
}

Result Walk(const base::Context& ctx, const Input& in) {
  if (std::string missing = Unusable(in); !missing.empty()) {
    return Result{Status::Unknown, Reason::ProbeError, std::move(missing), std::nullopt, std::nullopt};
  }
  if (std::optional<base::IP> ip = base::ParseIP(in.Name)) {
    return Result{Status::Unknown, Reason::NothingToCheck,
                  "the target was given as an address rather than a name, so there was nothing to resolve - the "
                  "address itself is passed on to the layers below",
                  std::nullopt, std::vector<std::string>{base::IPText(*ip)}};
  }
  if (in.Resolvers.empty() && !in.System) {
    return Result{Status::Unknown, Reason::NothingToCheck, NoResolverDetail(in), std::nullopt, std::nullopt};
  }

  Tallies t;
  t.total = static_cast<int>(in.Resolvers.size() * dnsmsg::AllTypes().size()) + (in.System ? 1 : 0);
  std::vector<report::Finding> findings = AskEveryResolver(ctx, in, t);
  if (!in.System) return VerdictFor(in, t, std::move(findings));
  SystemAsked system = CompareSystemView(ctx, in, t, UnionOf(findings));
  // Taken before the finding is moved into the list, because its addresses cannot be relied on
  // afterwards.
  std::vector<std::string> programs = report::Listed(system.finding.NameResolution->Addresses);
  findings.push_back(std::move(system.finding));
  Result r = VerdictFor(in, t, std::move(findings));
  if (!programs.empty()) r.System = SystemView{std::move(programs), std::move(system.from)};
  return r;
}

}  // namespace

const base::Error ErrRefused = base::Error::New("this resolver is not in the set of places this run may connect to");
const base::Error ErrTimeout = base::Error::New("nothing came back before the deadline");

bool NameSources::ConsultsHostsFile() const { return std::ranges::find(Order, "files") != Order.end(); }

// A missing answer is counted by its cause for both views, but a reply is counted for the direct
// view only, so direct and failed never include the system lookup.
void Tallies::Count(const report::Finding& f) {
  const report::NoAnswer& why = f.NameResolution->NoAnswer;
  if (!why.Empty()) {
    ++seen[why.String()];
    return;
  }
  if (f.NameResolution->View != report::ResolutionView::Direct) return;
  const std::string& code = f.NameResolution->ResponseCode;
  if (SpeaksAboutTheName(code)) {
    ++direct;
    return;
  }
  // Codes stay in the order they were first seen; insert returns the new entry's iterator, since
  // growing the vector may invalidate the old one.
  auto it = std::ranges::find(failed, code, &std::pair<std::string, int>::first);
  if (it == failed.end()) it = failed.insert(failed.end(), {code, 0});
  ++it->second;
}

int Tallies::Failed() const {
  int n = 0;
  for (const auto& [code, count] : failed) n += count;
  return n;
}

int Tallies::Seen(const report::NoAnswer& why) const {
  auto it = seen.find(why.String());
  return it == seen.end() ? 0 : it->second;
}

Result Ask(const base::Context& ctx, const Input& in) {
  Result r = Walk(ctx, in);
  // Findings without addresses give an empty list, while a result without findings stays unset.
  // The list Walk sets for an address target is kept.
  if (!r.Addresses && r.Findings) r.Addresses = UnionOf(*r.Findings);
  return r;
}

}  // namespace vantrel::core::resolve
