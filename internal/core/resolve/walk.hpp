// The working parts of one Ask: the queries, the comparison of the two views
// and the grade. Private to the layer.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "internal/core/dnsmsg/dnsmsg.hpp"
#include "internal/core/resolve/resolve.hpp"

namespace vantrel::core::resolve {

// What one Ask has counted so far.
struct Tallies {
  int total = 0;   // queries planned, the system lookup included
  int direct = 0;  // direct replies that speak about the name: NOERROR, NODATA or NXDOMAIN
  // Some resolver said the name has no address: NXDOMAIN, or NODATA for
  // every record type. NODATA for one type alone says nothing of the others.
  bool directSaidSo = false;
  // Replies in which the resolver failed rather than answered (SERVFAIL,
  // REFUSED, ...), by response code in order of first appearance.
  std::vector<std::pair<std::string, int>> failed{};
  bool systemAsked = false;
  bool systemAnswered = false;
  report::Divergence divergence{};
  int truncated = 0;
  std::map<std::string, int> seen{};  // findings per NoAnswer word

  void Count(const report::Finding& f);
  int Failed() const;
  int Seen(const report::NoAnswer& why) const;
};

// No limit of the query's own: it runs under the layer's context.
inline constexpr base::Duration kUnlimited{-1};

// The time the next query may take, shared evenly over the queriesLeft still
// to be asked; 0 means it is not asked.
base::Duration LimitFor(const base::Context& ctx, base::Duration perQuery, int queriesLeft);

// The context one query runs under, cancelled when the scope goes; an
// unlimited query's follows the layer's context alone.
base::CancelScope QueryScope(const base::Context& ctx, base::Duration limit);

// The time between two clock readings; a clock set back reads as none.
base::Duration ElapsedBetween(const base::Instant& start, const base::Instant& end);

struct Asked {
  report::Finding finding;
  bool truncated = false;
};

// One direct query of one resolver for one record type.
Asked AskOne(const base::Context& ctx, const Input& in, const std::string& resolver, dnsmsg::Type type,
             int queriesLeft);

struct SystemAsked {
  report::Finding finding;
  std::string from;  // the file the addresses came from, if any
};

// The system view of the name; the finding carries no divergence yet.
SystemAsked AskSystem(const base::Context& ctx, const Input& in, int queriesLeft);

// Each address of the findings once, in order of first appearance.
std::vector<std::string> UnionOf(const std::vector<report::Finding>& findings);

// How the two views' addresses compare.
report::Divergence Classify(const std::vector<std::string>& direct, const std::vector<std::string>& system,
                            bool directSaidSo, bool systemAnswered);

// The grade of the whole layer over every finding, direct ones first.
Result VerdictFor(const Input& in, const Tallies& t, std::vector<report::Finding> findings);

}  // namespace vantrel::core::resolve
