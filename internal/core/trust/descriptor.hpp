// The runtime families the trust matrix knows, in the order it reports them,
// with what each is known to trust and how that is known.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "internal/base/word.hpp"

namespace vantrel::core::trust {

// How a statement about a runtime is known.
class Source : public base::Vocabulary<Source> {
 public:
  using Vocabulary::Vocabulary;
  static std::span<const base::WordEntry> Registry();

  static const Source Measured, Documentation, Judgement;
};
inline const Source Source::Measured{"measured"};
inline const Source Source::Documentation{"documentation"};
inline const Source Source::Judgement{"judgement"};

struct Descriptor {
  std::string ID{};       // the key of the probe map
  std::string Runtime{};  // the runtime word of its rows
  std::string AskedBy{};  // the family whose probe answers for this one; empty: itself
  std::string TrustSource{};  // what the runtime trusts, in one sentence
  trust::Source Source{};     // how that sentence is known
  std::string Evidence{};     // what stands behind it; never shown
  trust::Source FixSource{};  // how the fix commands are known
  std::string FixEvidence{};
};

// system-store, git, java, curl, node, python, pip (pip is asked by python).
const std::vector<Descriptor>& All();

}  // namespace vantrel::core::trust
