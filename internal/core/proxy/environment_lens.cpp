#include "internal/core/proxy/lens.hpp"

namespace vantrel::core::proxy {

// The proxy sources are not built yet; until they are, the environment's
// lens says that it was not read rather than that it names nothing.
Lens EnvironmentLens(const Lookup&, const std::vector<std::string>&) {
  Lens lens;
  lens.Stack = Stack::Environment;
  lens.Source = "environment";
  lens.Detail = "reading proxy settings from the environment is not built yet";
  return lens;
}

}  // namespace vantrel::core::proxy
