/*
 * Keeps a map from each normalised place to the reason it was allowed. Allow and Permits both go
 * through Normalise, so spellings that differ in letter case or outer white space meet at one key.
 * Allow makes all its checks before it touches the map, so a refusal changes nothing; a default
 * Error means success.
 */
#include "internal/core/allowed/allowed.hpp"

#include <array>

#include "internal/base/quote.hpp"
#include "internal/base/utf8.hpp"

namespace vantrel::core::allowed {
namespace {

constexpr std::array<base::WordEntry, 5> kReasons = {{
    {"target", "the URL the user asked about"},
    {"resolved_address", "an address the target host resolved to"},
    {"resolver", "a DNS resolver configured on this machine"},
    {"proxy", "a proxy named by the environment, system settings or PAC"},
    {"pac_file", "the address the PAC file is fetched from"},
}};

}  // namespace

std::span<const base::WordEntry> Reason::Registry() { return kReasons; }

std::string Normalise(std::string_view place) { return base::ToLower(base::TrimSpace(place)); }

base::Error Targets::Allow(std::string_view place, const Reason& reason) {
  const std::string normal = Normalise(place);
  // Tested first, so a frozen copy refuses even a place it already holds.
  if (frozen_) {
    return base::Errorf(
        "{} cannot be added: this is a frozen copy of the allowed set, to which nothing may be added, "
        "because the copy exists so that a reader on another thread gets an answer that cannot "
        "change under it",
        base::Quote(normal));
  }
  if (normal.empty()) {
    return base::Errorf("an empty target cannot be allowed, and {} is not a reason to try", reason.String());
  }
  if (!reason.Valid()) {
    return base::Errorf("{} is not one of the five derivations rule 16 permits, so {} may not be allowed",
                        base::Quote(reason.String()), normal);
  }
  // try_emplace leaves an existing entry alone: a place allowed as target and then as proxy stays
  // target, and the second call still succeeds.
  entries_.try_emplace(normal, reason);
  return {};
}

Permit Targets::Permits(std::string_view place) const {
  auto found = entries_.find(Normalise(place));
  // The default Permit has permitted false and an empty reason.
  if (found == entries_.end()) return {};
  return {found->second, true};
}

Targets Targets::Freeze() const {
  Targets copy;
  copy.entries_ = entries_;
  copy.frozen_ = true;
  return copy;
}

Targets New() { return Targets(); }

}  // namespace vantrel::core::allowed
