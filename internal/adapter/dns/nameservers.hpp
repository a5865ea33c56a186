// The resolvers this machine names: the ones a diagnosis asks, every one it
// knows of, and where the list came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::adapter::dns {

struct Nameservers {
  std::vector<std::string> ToAsk{};
  // Every resolver address the machine names, in order, without empty
  // entries or repeats.
  std::vector<std::string> Known{};
  std::string From{};
  // Resolvers left off ToAsk for being past the listing's limit, or for
  // repeating an address already on it.
  std::int64_t BeyondLimit = 0;
  std::int64_t Repeated = 0;
};

}  // namespace vantrel::adapter::dns
