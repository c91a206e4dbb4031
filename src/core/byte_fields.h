// The link files' multi-byte fields: little-endian throughout, but for the
// one big-endian variable size. Shared by the single and the group file.
#pragma once

#include <cstdint>

namespace velmora {

inline void put_le16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void put_le32(std::uint8_t* at, std::uint32_t value) {
  put_le16(at, value);
  put_le16(at + 2, value >> 16);
}

inline void put_be16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 8);
  at[1] = static_cast<std::uint8_t>(value);
}

}  // namespace velmora
