// Text that a peer or a script chose (a thrown value, a proxy's realm, a
// server's words) is kept to what one report field may hold, so no one on
// the network can make a report as large as they like.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::base {

inline constexpr std::size_t kPeerTextLimit = 4096;

// The text whole when it fits in `limit` bytes; otherwise its first bytes up
// to the limit, cut back to a character start, and " [… N more bytes]"
// naming the bytes dropped.
std::string CapPeerText(std::string_view text, std::size_t limit = kPeerTextLimit);

// " [… N more bytes]", for a field made of several texts that was cut.
std::string PeerTextEnding(std::size_t dropped);

}  // namespace vantrel::base
