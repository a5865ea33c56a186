// The places a run may connect to, each with how it was derived from the
// question. A place is opaque text (as a rule host or address with port);
// whoever adds one and whoever checks one spell it the same way, and the set
// compares it trimmed and lower-cased. The set only grows, on the run's
// thread; a reader on another thread gets a frozen copy.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/base/word.hpp"

namespace vantrel::core::allowed {

class Reason : public base::Vocabulary<Reason> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const Reason Target, ResolvedAddress, Resolver, Proxy, PACFile;
};

inline const Reason Reason::Target{"target"};
inline const Reason Reason::ResolvedAddress{"resolved_address"};
inline const Reason Reason::Resolver{"resolver"};
inline const Reason Reason::Proxy{"proxy"};
inline const Reason Reason::PACFile{"pac_file"};

struct Permit {
  Reason reason;
  bool permitted = false;
};

class Targets {
 public:
  // Adds a place with the reason it was derived; the first reason given
  // for a place is the one it keeps.
  base::Error Allow(std::string_view place, const Reason& reason);
  Permit Permits(std::string_view place) const;
  std::size_t Len() const { return entries_.size(); }
  // A copy that refuses every addition; later additions here do not reach it.
  Targets Freeze() const;

 private:
  std::map<std::string, Reason> entries_;
  bool frozen_ = false;
};

// An empty set, open to additions.
Targets New();

// Trimmed of white space and lower-cased, as the set compares places.
std::string Normalise(std::string_view place);

}  // namespace vantrel::core::allowed
