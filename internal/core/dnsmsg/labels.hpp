// The wire layout shared by the query writer and the reply reader, and
// names in DNS label form: writing one, and walking or comparing one inside
// a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"

namespace vantrel::core::dnsmsg {

inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::uint16_t kClassIN = 1;
inline constexpr std::uint8_t kTC = 0x02;  // in the third byte of the header

// The big-endian 16-bit field at `off`; the caller has checked it fits.
inline std::uint16_t Read16(std::span<const std::uint8_t> msg, std::size_t off) {
  return static_cast<std::uint16_t>(msg[off] << 8 | msg[off + 1]);
}

// The label form of `name` (one final dot dropped), closing zero included.
base::Result<std::vector<std::uint8_t>> EncodeName(std::string_view name);

// The offset just past the name at `off`. A compression pointer ends the
// name without being followed, and may leave the offset one past the end:
// callers test every later bound as off + n > size.
base::Result<std::size_t> SkipName(std::span<const std::uint8_t> msg, std::size_t off);

// Whether the name at `off` is `wanted`, letters compared without case. A
// compression pointer never matches.
bool SameName(std::span<const std::uint8_t> msg, std::size_t off, std::string_view wanted);

}  // namespace vantrel::core::dnsmsg
