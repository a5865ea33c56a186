// The detail of a layer that found nothing while some of its items were never
// tried, for want of time or by the run's own rule about where it may connect:
// a limit of the run, never a finding. Each layer names its items its own way.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core::status {

// How one layer words its unfinished work; every field is a fixed phrase.
struct Unfinished {
  std::string_view found;    // what came of it: "no address accepted a connection"
  std::string_view doing;    // what it did not finish: "trying"
  std::string_view skipped;  // what became of items left for time: "were never tried"
  std::string_view refused;  // what became of items the rule refused: "were never tried"
  std::string_view about;    // what a finding would have been about: "those addresses"
};

// `skipped` items were left for want of time and `refused` by the rule, out
// of `all`; at least one of the two counts is above 0.
std::string NotFinishedDetail(const Unfinished& words, int skipped, int refused, int all);

}  // namespace vantrel::core::status
