// The runtime families the trust matrix knows, in the order it reports them.
#pragma once

#include <string>
#include <vector>

namespace vantrel::core::trust {

struct Descriptor {
  std::string ID{};       // the key of the probe map
  std::string Runtime{};  // the name shown
  std::string AskedBy{};  // the family whose probe answers for this one; empty: itself
};

// system-store, git, java, curl, node, python, pip (pip is asked by python).
const std::vector<Descriptor>& All();

}  // namespace vantrel::core::trust
