// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device's command frames: STX, two upper-case letters, ETX; no length
// field and no checksum.

#include <array>
#include <cstdint>

namespace vx31 {

inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;

using CommandFrame = std::array<uint8_t, 4>;

constexpr CommandFrame commandFrame(char a, char b) {
    return {kStx, static_cast<uint8_t>(a), static_cast<uint8_t>(b), kEtx};
}

// Handshake ("%cLN%c" with 2 and 3) and erase of all measurement data ("%cDD%c").
inline constexpr CommandFrame kHandshakeFrame = commandFrame('L', 'N');
inline constexpr CommandFrame kEraseFrame = commandFrame('D', 'D');

}  // namespace vx31
