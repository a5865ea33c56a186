/*
 * Lists the addresses of the endpoints that carry no skip reason, in their original order.
 */
#include "internal/core/proxy/proxy.hpp"

namespace vantrel::core::proxy {

std::vector<std::string> Result::Dialable() const {
  std::vector<std::string> addresses;
  for (const Endpoint& e : Endpoints) {
    if (e.Skip.empty()) addresses.push_back(e.Address);
  }
  return addresses;
}

}  // namespace vantrel::core::proxy
