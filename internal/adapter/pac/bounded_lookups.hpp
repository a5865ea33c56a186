// The name lookups one evaluation may make: at most a fixed number of
// distinct names, each asked once and answered from memory afterwards,
// failures included.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/core/pac/result.hpp"

namespace vantrel::adapter::pac {

// "this evaluation has already asked about as many distinct names as it may"
extern const base::Error errLookupsExhausted;

class BoundedLookups {
 public:
  BoundedLookups(decltype(core::pac::Ports::Resolve) resolve, int max_lookups)
      : resolve_(std::move(resolve)), max_(max_lookups) {}

  base::Result<std::vector<std::string>> Lookup(std::string_view name);

  const std::vector<std::string>& asked() const { return asked_; }
  bool exhausted() const { return exhausted_; }
  bool failed() const { return failed_; }

 private:
  decltype(core::pac::Ports::Resolve) resolve_;
  int max_;
  std::map<std::string, base::Result<std::vector<std::string>>, std::less<>> seen_;
  std::vector<std::string> asked_;
  bool exhausted_ = false;
  bool failed_ = false;
};

// Bounded lookups over the port, or nullptr when there is no port.
std::shared_ptr<BoundedLookups> Bounded(const core::pac::Ports& ports, int max_lookups);

}  // namespace vantrel::adapter::pac
