/*
 * Shortens long text and states how much is missing.
 */
#include "internal/base/peer_text.hpp"

#include <fmt/format.h>

#include "internal/base/utf8.hpp"

namespace vantrel::base {

std::string CapPeerText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  const std::string_view kept = CutAt(text, limit);
  // Counted from what was kept, not from limit, so bytes of a split character are included.
  return std::string(kept) + PeerTextEnding(text.size() - kept.size());
}

std::string PeerTextEnding(std::size_t dropped) { return fmt::format(" [… {} more bytes]", dropped); }

}  // namespace vantrel::base
