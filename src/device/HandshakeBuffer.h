// SPDX-License-Identifier: Apache-2.0
#pragma once
// The receive buffer of the handshake: 1024 bytes that collect whatever the
// device sends until a reply to LN is found in them. A reply is STX 'L' 'N',
// some bytes the device chooses, and ETX as its last byte: seven bytes on a
// first connection, six on a re-check of an open link.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vx31 {

class HandshakeBuffer {
public:
    static constexpr std::size_t kCapacity = 1024;
    static constexpr std::size_t kFirstReplyLength = 7;
    static constexpr std::size_t kRecheckReplyLength = 6;

    explicit HandshakeBuffer(std::size_t replyLength);

    // Makes room for `n` (at most kCapacity) new bytes behind the ones kept
    // and returns where they go. When the buffer would overflow it keeps what
    // follows the scan start, or failing that the newest kCapacity - n bytes.
    uint8_t* reserve(std::size_t n);
    // Records that `got` bytes were stored at the place reserve() returned.
    void commit(std::size_t got);
    // Scans from the scan start; true when a whole reply is in the buffer.
    bool scan();

    std::size_t fill() const { return fill_; }
    std::size_t scanStart() const { return scanStart_; }
    const uint8_t* data() const { return bytes_.data(); }

private:
    std::array<uint8_t, kCapacity> bytes_{};
    std::size_t replyLength_;
    std::size_t fill_ = 0;
    std::size_t scanStart_ = 0;
};

}  // namespace vx31
