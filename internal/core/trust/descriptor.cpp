#include "internal/core/trust/descriptor.hpp"

namespace vantrel::core::trust {

const std::vector<Descriptor>& All() {
  static const std::vector<Descriptor> all{
      {"system-store", "system-store", ""},
      {"git", "git", ""},
      {"java", "java", ""},
      {"curl", "curl", ""},
      {"node", "node", ""},
      {"python", "python", ""},
      {"pip", "pip", "python"},
  };
  return all;
}

}  // namespace vantrel::core::trust
