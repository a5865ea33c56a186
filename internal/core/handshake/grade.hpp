// The grade of layer L4 over the outcomes of its attempts, and the sentences
// it is told in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internal/core/handshake/handshake.hpp"

namespace vantrel::core::handshake {

// An address that was not tried for want of time.
extern const base::Error errNotAttempted;

std::string EndedHereText(std::string_view words);
std::string NotOpenedText(std::string_view words);

// One attempt: what the address showed, or why it showed nothing.
struct Outcome {
  std::string address;
  Presented shown;
  base::Error err;

  bool Completed() const { return !err && shown.Completed; }
};

// Rows, status and hand-over for the outcomes, in address order.
Result Grade(const std::vector<Outcome>& outcomes, int port, const std::string& host);

// Why one address did not complete, as its row says it.
std::string ReasonFor(const base::Error& err);

}  // namespace vantrel::core::handshake
