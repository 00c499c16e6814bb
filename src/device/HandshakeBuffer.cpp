// SPDX-License-Identifier: Apache-2.0
#include "device/HandshakeBuffer.h"

#include <algorithm>
#include <cstring>

#include "device/DeviceFrames.h"

namespace vx31 {

HandshakeBuffer::HandshakeBuffer(std::size_t replyLength) : replyLength_(replyLength) {}

uint8_t* HandshakeBuffer::reserve(std::size_t n) {
    n = std::min(n, kCapacity);
    if (fill_ + n > kCapacity) {
        std::size_t keepFrom;
        if (fill_ - scanStart_ + n <= kCapacity) {
            keepFrom = scanStart_;
        } else {
            keepFrom = fill_ - (kCapacity - n);
        }
        const std::size_t kept = fill_ - keepFrom;
        std::memmove(bytes_.data(), bytes_.data() + keepFrom, kept);
        std::memset(bytes_.data() + kept, 0, kCapacity - kept);
        fill_ = kept;
        scanStart_ = 0;
    }
    return bytes_.data() + fill_;
}

void HandshakeBuffer::commit(std::size_t got) { fill_ = std::min(kCapacity, fill_ + got); }

bool HandshakeBuffer::scan() {
    const std::size_t last = replyLength_ - 1;
    // Where a reply that has begun but not yet fully arrived starts; the next
    // scan must look at it again, even when an ETX lies inside it.
    std::size_t pendingStart = fill_;
    for (std::size_t i = scanStart_; i < fill_; ++i) {
        if (bytes_[i] == kEtx) scanStart_ = i;
        if (bytes_[i] != kStx) continue;
        if (i + last >= fill_) {
            pendingStart = std::min(pendingStart, i);
            continue;
        }
        if (bytes_[i + 1] == 'L' && bytes_[i + 2] == 'N' && bytes_[i + last] == kEtx) return true;
    }
    scanStart_ = std::min(scanStart_, pendingStart);
    return false;
}

}  // namespace vx31
