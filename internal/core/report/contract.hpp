// The contract of each finding body: the first rule a body breaks, as one
// clause without subject or final full stop, or the empty string. Reached
// through Finding::Breach; the helpers here are shared by the body files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "internal/core/report/finding.hpp"

namespace vantrel::core::report::contract {

std::string breach(const EnvironmentVariable& body);
std::string breach(const NameResolution& body, const Source& source);
std::string breach(const TCPConnect& body);
std::string breach(const TLSHandshake& body);
std::string breach(const TrustStore& body);
std::string breach(const SigningAuthority& body, const std::string& summary);
std::string breach(const ProxyStack& body);
std::string breach(const StackDivergence& body);
std::string breach(const PACScript& body);
std::string breach(const ProxyChallenge& body);

// A list that holds at least one element; an absent list holds none.
template <class T>
bool Filled(const OptionalList<T>& list) {
  return list.has_value() && !list->empty();
}

template <class T>
std::size_t Count(const OptionalList<T>& list) {
  return list.has_value() ? list->size() : 0;
}

// True when some entry of the list is the empty string.
bool HasEmptyEntry(const OptionalList<std::string>& list);

}  // namespace vantrel::core::report::contract
