#include <fmt/format.h>

#include <map>
#include <set>

#include "internal/tool/cert/state.hpp"
#include "internal/tool/certfacts/fingerprint.hpp"
#include "internal/tool/certfacts/issuance.hpp"
#include "internal/tool/prose/prose.hpp"

namespace vantrel::tool::cert {
namespace {

// The distinct certificates, first copy of each in input order; groups of
// copies go to the chain's Duplicates.
std::vector<const entry*> dropDuplicates(chained& c, const std::vector<const entry*>& readable) {
  std::vector<const entry*> distinct;
  std::vector<std::string> order;
  std::map<std::string, std::vector<int>> groups;
  for (const entry* e : readable) {
    std::string key = certfacts::FingerprintSHA256(e->cert->Raw);
    auto& group = groups[key];
    if (group.empty()) {
      distinct.push_back(e);
      order.push_back(key);
    }
    group.push_back(e->number);
  }
  for (const std::string& key : order) {
    if (groups[key].size() > 1) c.Duplicates.push_back(groups[key]);
  }
  return distinct;
}

// Whether the candidate's subject key identifier is the one the child names
// as its authority's.
bool namedByKeyID(const entry& child, const entry& candidate) {
  return child.cert->AuthorityKeyID && child.cert->AuthorityKeyID == candidate.cert->SubjectKeyID;
}

// The first unused candidate, in input order, that issued the child; those
// whose key identifier the child names are tried before the rest, so a
// chain of hundreds under one name costs about one signature check a step.
// The names are compared before any signature is checked.
const entry* issuerAmong(const entry& child, const std::set<int>& used,
                         const std::vector<const entry*>& candidates) {
  for (bool named : {true, false}) {
    for (const entry* candidate : candidates) {
      if (used.contains(candidate->number) || namedByKeyID(child, *candidate) != named) continue;
      if (certfacts::IssuedBy(*child.cert, *candidate->cert)) return candidate;
    }
  }
  return nullptr;
}

}  // namespace

chained chainOf(const std::vector<const entry*>& readable) {
  chained c;
  c.certs = readable;
  const std::vector<const entry*> distinct = dropDuplicates(c, readable);
  const entry* last = distinct.front();
  c.Path = {last->number};
  std::set<int> used{last->number};
  for (;;) {
    if (last->selfSigned) {
      c.End = "self_signed";
      break;
    }
    last = issuerAmong(*last, used, distinct);
    if (last == nullptr) {
      c.End = "issuer_not_given";
      break;
    }
    c.Path.push_back(last->number);
    used.insert(last->number);
  }
  c.InOrder = true;
  for (std::size_t i = 0; i < c.Path.size(); ++i) {
    if (i >= distinct.size() || distinct[i]->number != c.Path[i]) c.InOrder = false;
  }
  for (const entry* e : distinct) {
    if (!used.contains(e->number)) c.Outside.push_back(e->number);
  }
  c.bundle = distinct.front()->cert->IsCA;
  for (const entry* e : distinct) {
    if (c.bundle && !e->cert->IsCA) {
      c.leafLater = e->number;
      break;
    }
  }
  return c;
}

const entry& chained::numbered(int number) const {
  for (const entry* e : certs) {
    if (e->number == number) return *e;
  }
  return *certs.front();  // every number on the path is readable
}

std::string chained::route() const {
  if (Path.size() == 1) return fmt::format("Certificate {} stands alone", Path.front());
  std::vector<std::string> pairs{fmt::format("Certificate {} is issued by {}", Path[0], Path[1])};
  for (std::size_t i = 1; i + 1 < Path.size(); ++i) {
    pairs.push_back(fmt::format("{} by {}", Path[i], Path[i + 1]));
  }
  return prose::List(pairs);
}

}  // namespace vantrel::tool::cert
