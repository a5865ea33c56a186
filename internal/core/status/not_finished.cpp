/*
 * Words the detail of a layer that came up empty with work left undone: NotFinishedDetail sets the
 * layer's phrases around the cause, which Why picks from the two counts.
 */
#include "internal/core/status/not_finished.hpp"

#include <fmt/format.h>

namespace vantrel::core::status {
namespace {

std::string Why(const Unfinished& words, int skipped, int refused, int all) {
  // Relies on skipped being above 0 when refused is 0; otherwise the text would read "0 of 8".
  if (refused == 0) {
    return fmt::format("{} of {} {}, because this layer ran out of its own time budget first", skipped, all,
                       words.skipped);
  }
  // With 3 skipped and 2 refused out of 8, this says "3 of 8" and then "2 more".
  if (skipped > 0) {
    return fmt::format(
        "{} of {} {} because this layer ran out of its own time budget, and {} more were refused by this run's "
        "own rule about where it may connect",
        skipped, all, words.skipped, refused);
  }
  return fmt::format("{} of {} {}, because this run's own rule about where it may connect refused them", refused,
                     all, words.refused);
}

}  // namespace

std::string NotFinishedDetail(const Unfinished& words, int skipped, int refused, int all) {
  return fmt::format(
      "{}, and this layer did not finish {}: {} - so this is a limit of this run rather than a finding about {}",
      words.found, words.doing, Why(words, skipped, refused, all), words.about);
}

}  // namespace vantrel::core::status
