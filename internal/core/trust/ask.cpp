/*
 * Puts the presented certificate chain before the trust stores of this machine and turns their
 * answers into one graded result. Ask stops early on a missing input, a plaintext target or an
 * empty chain, then runs one probe per known family and keeps the answers in table order. The
 * answers become rows, rows that lean on another store are settled, and only then is the tally
 * taken, so the verdict and the findings speak of the same rows. A failed probe becomes an
 * unassessed row instead of ending the run.
 */
#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "internal/core/fanout/over.hpp"
#include "internal/core/trust/authority.hpp"
#include "internal/core/trust/family.hpp"
#include "internal/core/trust/fix.hpp"
#include "internal/core/trust/rows.hpp"
#include "internal/core/trust/trust.hpp"

namespace vantrel::core::trust {
namespace {

using status::Reason;
using status::Status;

// Findings stay absent, not empty, so a caller can tell that no list was made.
Result Unknown(Reason reason, std::string detail) {
  return Result{Status::Unknown, std::move(reason), std::move(detail), std::nullopt};
}

// The first input the layer cannot work without.
std::optional<std::string> Breach(const Input& in) {
  if (!in.PresentedChain) {
    return "no way to learn what the server presented was supplied, so no store could be asked about anything";
  }
  if (!in.ChainComplete) {
    return "no way to learn whether the presented chain was complete was supplied, so a store failing could not be told from a server failing";
  }
  if (!in.PresentedLeaf) {
    return "no way to learn what the server's leaf was supplied, so who signed it could not be named";
  }
  if (!in.OtherChains) {
    return "no way to learn whether other addresses presented other chains was supplied, so one address's chain could not be told from the server's";
  }
  if (in.Machine.OS.empty()) {
    return "no platform was supplied, so a command this machine could run could not be written";
  }
  if (in.Probes.empty()) return "no probes were supplied, so nothing on this machine was asked";
  if (!in.Now) {
    return "no clock was supplied, so how long a probe may run inside the time this layer has left could not be worked out";
  }
  return std::nullopt;
}

// The families this build has a probe for, in the table's order; a probe
// under a key no family has is never asked.
std::vector<Family> Families(const Input& in) {
  std::vector<Family> out;
  for (const Descriptor& d : All()) {
    // Walking the table instead of the map sets the row order; the map alone would put git before
    // system-store.
    if (auto it = in.Probes.find(d.ID); it != in.Probes.end()) out.push_back({d, it->second});
  }
  return out;
}

// Stands in for a family whose probe failed: the family's ID serves as the instance and the
// verdict is left unset, so the row counts as unassessed.
Row Unaskable(const Answer& a) {
  report::TrustStore s;
  s.Runtime = a.descriptor.Runtime;
  s.Instance = a.descriptor.ID;
  s.StoreForm = report::StoreForm::System;
  s.SelectedBy = std::vector<std::string>{};
  s.NotAssessed = fmt::format("the probe could not run: {}", a.err);
  return {std::move(s), fmt::format("{} could not be asked: {}", a.descriptor.Runtime, a.err)};
}

std::vector<Row> RowsOf(const std::vector<Answer>& answers) {
  std::vector<Row> rows;
  for (const Answer& a : answers) {
    if (a.err) {
      rows.push_back(Unaskable(a));
      continue;
    }
    // The empty summary tells FindingOf to write one from the store, after any later change to the
    // row.
    for (const report::TrustStore& s : a.rows) rows.push_back({s, ""});
  }
  return rows;
}

// Counts families, not rows: a probe may run out of time and still hand back rows.
int TimedOut(const std::vector<Answer>& answers) {
  int n = 0;
  for (const Answer& a : answers) n += a.timedOut ? 1 : 0;
  return n;
}

report::Finding FindingOf(const Row& r) {
  report::Finding f;
  f.Kind = report::FindingKind::TrustStore;
  f.Source = report::Source::Detected;
  f.Summary = r.summary.empty() ? SummaryOf(r.store) : r.summary;
  f.TrustStore = r.store;
  return f;
}

// One command per store: a row whose store (the file it resolves to) or
// whose very line another row's command already covers names that row
// instead, so nobody appends the certificate twice.
class Offered {
 public:
  Remedy Once(const report::TrustStore& store, Remedy remedy) {
    if (!remedy.fix) return remedy;
    // The prefixes keep a command and a store key apart in the one map. With two JDKs leading to
    // one cacerts file, the first records that file; the second finds it even if its own command
    // reads differently, and names the first.
    std::vector<std::string> keys{"line\n" + remedy.fix->Command};
    if (!store.StorePath.empty()) keys.push_back("store\n" + KeyOf(store));
    for (const std::string& key : keys) {
      if (auto at = by_.find(key); at != by_.end()) {
        return {std::nullopt, fmt::format("the command offered for {} adds the certificate here as well, so it is not offered again", at->second)};
      }
    }
    // Recorded only once nothing matched, so the name kept is that of the row which carries the
    // command.
    for (const std::string& key : keys) by_.emplace(key, store.Runtime + " " + store.Instance);
    return remedy;
  }

 private:
  std::map<std::string, std::string> by_;  // what a command covers, and whose row carries it
};

// The signing authority first, then each row with its fix, or with the
// sentence why none is offered at the end of its summary.
std::vector<report::Finding> FindingsFrom(std::vector<Row> rows, const std::optional<report::Certificate>& leaf,
                                          bool whole, bool closed, const Machine& machine) {
  std::vector<report::Finding> findings;
  if (auto authority = AuthorityOf(leaf, rows)) findings.push_back(std::move(*authority));
  Offered offered;
  for (Row& r : rows) {
    if (r.store.Refused()) {
      Remedy remedy = offered.Once(r.store, FixFor(r.store, whole, closed, machine));
      r.store.Fix = std::move(remedy.fix);
      if (!remedy.why.empty()) r.summary = SummaryOf(r.store) + " - " + remedy.why;
    }
    findings.push_back(FindingOf(r));
  }
  return findings;
}

void JudgedOnOneOf(Result& r, const Tally& t, int others) {
  // With 2 rows asked and 2 unassessed nothing was judged on the chain, so the detail stays as it
  // was.
  if (others > 0 && t.asked != t.unassessed) {
    r.Detail += fmt::format(", judged on the first address's chain, which {} other address(es) did not present", others);
  }
}

}  // namespace

Result Ask(const base::Context& ctx, const Input& in) {
  if (auto breach = Breach(in)) return Unknown(Reason::ProbeError, *breach);
  if (in.Plaintext) {
    return Unknown(Reason::NothingToCheck, "the target does not use TLS, so there is no certificate for any store to judge");
  }
  const Chain chain = in.PresentedChain().value_or(Chain{});
  if (chain.empty()) {
    return Unknown(Reason::NothingToCheck, "no certificate from the server reached this program, so there was nothing for any store to judge");
  }

  const std::vector<Family> families = Families(in);
  // Sized before the fan-out so that each task writes to its own slot; the order in which probes
  // finish cannot change the order of the rows.
  std::vector<Answer> answers(families.size());
  const base::Error fell = fanout::Over(static_cast<int>(families.size()), [&](int i) {
    answers[i] = AskFamily(ctx, in, families[i], chain);
  });
  if (fell) return Unknown(Reason::ProbeError, fmt::format("this layer could not finish: {}", fell));

  const std::optional<report::Certificate> leaf = in.PresentedLeaf();
  std::vector<Row> rows = SettleDeferred(RowsOf(answers), leaf && leaf->SelfSigned);
  // Taken before the rows are moved away below. A trusting count above zero tells FindingsFrom
  // that some store accepted the chain, which matters when the presented chain is incomplete.
  const Tally tally = TallyOf(rows, TimedOut(answers));
  const bool whole = in.ChainComplete();
  Result r = Verdict(tally, FindingsFrom(std::move(rows), leaf, whole, tally.trusting > 0, in.Machine));
  JudgedOnOneOf(r, tally, in.OtherChains());
  return r;
}

}  // namespace vantrel::core::trust
