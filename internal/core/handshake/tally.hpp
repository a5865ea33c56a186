// What the grade of layer L4 counts while it walks the outcomes, and the
// layer's sentences built from those counts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "internal/core/handshake/handshake.hpp"

namespace vantrel::core::handshake {

// Addresses that did not complete, by why, keeping the first words of each
// kind that carries words.
struct Unheard {
  int skipped = 0;
  int refused = 0;
  int ended = 0;
  std::string firstEnded{};
  int unopened = 0;
  std::string firstUnopened{};

  void Count(const base::Error& err);
};

// How the presented leaves cover the host; `first` is the leaf the name
// sentence speaks of: the first not covered, else the first common-name-only.
struct NameTally {
  std::string host{};
  int withLeaf = 0;
  int notCovered = 0;
  int commonOnly = 0;
  const Certificate* first = nullptr;

  void Count(const Certificate& leaf, NameMatch name);
};

// The layer's answer when no address completed and that is down to this
// run or this program rather than the servers; nullopt when it is not.
struct Settled {
  status::Status status;
  status::Reason reason;
  std::string detail;
};
std::optional<Settled> Settle(const Unheard& unheard, int all);

// The detail of a graded layer; `carrierLeaf` is null when no address
// presented a certificate.
std::string DetailFor(int completed, int all, const Certificate* carrierLeaf, std::size_t chainLength, bool whole,
                      int others, const NameTally& names);

}  // namespace vantrel::core::handshake
