/*
 * Holds the fixed table of layers and answers questions about an ID from it. Valid, Name, Summary
 * and Position all go through lookup, so they agree on which words are known. All builds its list
 * from the same table.
 */
#include "internal/core/layer/layer.hpp"

#include <array>
#include <string_view>

namespace vantrel::core::layer {
namespace {

struct entry {
  std::string_view id;
  std::string_view name;
  std::string_view summary;
};

// The order of the rows is part of the contract: it sets both the result of Position and the order
// of All.
constexpr std::array<entry, 6> registry{{
    {"L0", "Context",
     "the machine itself - operating system, container, VPN, the clock, and the environment "
     "variables that decide trust and proxying"},
    {"L1", "Name resolution",
     "what the name resolves to, seen both the way this system sees it and the way vantrel "
     "sees it"},
    {"L2", "Proxy", "which proxy will actually be used for this URL, and by which tool"},
    {"L3", "TCP",
     "whether each resolved address accepts a connection, and how it refuses when it does not"},
    {"L4", "TLS",
     "the handshake and the chain the server presented, including whether it was re-signed on "
     "the way here"},
    {"L5", "Trust matrix",
     "which runtimes on this machine trust that chain, one row per installed instance"},
}};

const entry* lookup(const ID& id) {
  for (const entry& e : registry) {
    if (e.id == id.String()) return &e;
  }
  return nullptr;
}

}  // namespace

bool ID::Valid() const { return lookup(*this) != nullptr; }

std::string ID::Name() const {
  const entry* e = lookup(*this);
  return e ? std::string(e->name) : std::string();
}

std::string ID::Summary() const {
  const entry* e = lookup(*this);
  return e ? std::string(e->summary) : std::string();
}

int ID::Position() const {
  const entry* e = lookup(*this);
  // The entry points into the registry array, so subtracting its start gives the index: "L3" gives
  // 3.
  return e ? static_cast<int>(e - registry.data()) : -1;
}

const std::vector<ID>& All() {
  // Built once, on the first call, so the returned reference stays good for later callers.
  static const std::vector<ID> all = [] {
    std::vector<ID> ids;
    for (const entry& e : registry) ids.emplace_back(std::string(e.id));
    return ids;
  }();
  return all;
}

}  // namespace vantrel::core::layer
