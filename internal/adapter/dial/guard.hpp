// The connection guard: no connection is opened to a place outside the
// allowed set. Every live network operation takes its dialler or its
// permission check from here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "internal/base/error.hpp"
#include "internal/core/allowed/allowed.hpp"
#include "internal/adapter/dial/stream.hpp"

namespace vantrel::adapter::dial {

// The payload of a refused connection; callers find it with base::As.
struct Refusal {
  std::string address;  // as the caller asked for it, not normalised
};

base::Error Refused(std::string_view address);

// Told of every decision before it is answered; the live program passes none.
using Record = std::function<void(std::string_view address, bool permitted)>;

// Nothing for a permitted address, else a Refusal.
using MayReach = std::function<base::Error(std::string_view address)>;

// The check over a set (absent: every address is refused). The set is read
// at each call, so places added later are permitted from then on.
MayReach Permission(std::shared_ptr<const core::allowed::Targets> set, Record record = {});

// A dialler that asks Permission first: a refused address never reaches
// `inner`, and a permitted one is dialled through it unchanged.
Dialer Guarded(Dialer inner, std::shared_ptr<const core::allowed::Targets> set, Record record = {});

}  // namespace vantrel::adapter::dial
