/*
 * Trims each write to the room left: with limit 4 and "abc" kept, "de" adds only "d".
 */
#include "internal/base/capped.hpp"

#include <algorithm>

namespace vantrel::base {

std::size_t Capped::Write(std::string_view bytes) {
  const std::size_t room = limit_ - std::min(limit_, kept_.size());
  if (bytes.size() > room) over_ = true;
  kept_.append(bytes.substr(0, room));
  return bytes.size();
}

}  // namespace vantrel::base
