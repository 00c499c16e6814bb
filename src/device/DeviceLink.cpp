// SPDX-License-Identifier: Apache-2.0
#include "device/DeviceLink.h"

#include <algorithm>
#include <array>

#include "device/DeviceFrames.h"
#include "device/HandshakeBuffer.h"

namespace vx31 {

namespace {

// Marks the time spent inside a wait loop.
class WaitScope {
public:
    // Keeps the flag by reference and remembers its earlier value, so every return from a wait
    // restores it, and a scope opened inside another leaves the outer one still marked.
    explicit WaitScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~WaitScope() { flag_ = previous_; }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace

DeviceLink::DeviceLink(SystemServices& services, SerialPortDiscovery& discovery, SerialPort& port,
                       CloseRequest& closing)
    : services_(services), discovery_(discovery), port_(port), closing_(closing) {}

// A failed listing returns before the assignment, so devicePorts_ then still holds the result of
// the previous scan.
int DeviceLink::scanDevicePorts() {
    auto found = discovery_.listFtdiPorts();
    if (!found) return -1;
    devicePorts_ = std::move(*found);
    if (devicePorts_.size() > kMaxPorts) devicePorts_.resize(kMaxPorts);
    return static_cast<int>(devicePorts_.size());
}

void DeviceLink::closeDeviceLink() {
    port_.close();
    linkConnected_ = false;
    openNode_.clear();
}

WaitResult DeviceLink::connectDevice() {
    closing_.clear();
    // No FTDI port, or more than one: we cannot tell which is the device.
    if (scanDevicePorts() != 1) return WaitResult::NoLink;
    const std::u16string node = devicePorts_.front().deviceNode;
    // An already connected link skips opening and line settings and only repeats the handshake,
    // with the re-check reply length.
    if (linkConnected_ && port_.isOpen()) return handshake(true);
    // A port left open without a handshake belongs to no one: start afresh.
    closeDeviceLink();
    if (node.empty()) return WaitResult::NoLink;
    if (!port_.open(node)) return WaitResult::NoLink;
    openNode_ = node;
    if (!port_.applyLineSettings()) {
        services_.messageBox(MessageId::ConnectionSetupFailed);
        closeDeviceLink();
        return WaitResult::NoLink;
    }
    return handshake(false);
}

WaitResult DeviceLink::handshake(bool recheck) {
    HandshakeBuffer buffer(recheck ? HandshakeBuffer::kRecheckReplyLength : HandshakeBuffer::kFirstReplyLength);
    // A short write counts as failure. Only a first connection reports it with a message; a
    // re-check just closes the link.
    if (port_.write(kHandshakeFrame.data(), kHandshakeFrame.size()) != kHandshakeFrame.size()) {
        if (!recheck) services_.messageBox(MessageId::CommandNotSent);
        closeDeviceLink();
        return WaitResult::NoLink;
    }
    WaitScope scope(waiting_);
    const uint32_t t0 = services_.clock().milliseconds();
    for (;;) {
        services_.processPendingEvents();
        const std::size_t n = port_.bytesQueued();
        // Tested before the read because all n queued bytes go into the buffer in one piece.
        if (n > HandshakeBuffer::kCapacity) {
            services_.messageBox(MessageId::CommunicationFault);
            closeDeviceLink();
            return WaitResult::Overflow;
        }
        if (n > 0) buffer.commit(port_.read(buffer.reserve(n), n));
        // Scanned before the close request and the time limit are looked at, so an answer read in
        // this pass still counts as Ready.
        if (buffer.scan()) {
            linkConnected_ = true;
            return WaitResult::Ready;
        }
        if (closing_.requested()) {
            closeDeviceLink();
            return WaitResult::Closed;
        }
        if (isMoreThan(services_.clock().milliseconds(), t0, kHandshakeLimitMs)) {
            closeDeviceLink();
            return WaitResult::TimedOut;
        }
    }
}

// Reads and drops n bytes in pieces of at most 4096: 10000 bytes go as 4096, 4096 and 1808. A read
// that yields nothing ends the loop, which otherwise would never finish.
void DeviceLink::discard(std::size_t n) {
    std::array<uint8_t, 4096> scratch{};
    while (n > 0) {
        const std::size_t got = port_.read(scratch.data(), std::min(n, scratch.size()));
        if (got == 0) return;
        n -= got;
    }
}

WaitResult DeviceLink::eraseDeviceData(ProgressSink& progress) {
    closing_.clear();
    // Bytes left from earlier traffic must go before the command is sent, or an old DD frame among
    // them could pass for the confirmation.
    discard(port_.bytesQueued());
    if (port_.write(kEraseFrame.data(), kEraseFrame.size()) != kEraseFrame.size()) return WaitResult::NoLink;

    WaitScope scope(waiting_);
    progress.setPosition(0);
    const uint32_t t0 = services_.clock().milliseconds();
    uint32_t progressMark = t0;
    // Holds the latest bytes received, up to 256, so that a confirmation split over several reads
    // is still found.
    std::array<uint8_t, kEraseWindow> window{};
    std::size_t fill = 0;
    std::array<uint8_t, kEraseWindow> incoming{};
    for (;;) {
        const std::size_t n = port_.bytesQueued();
        if (n >= kEraseWindow) {
            // A burst this large is not an answer to DD: drop it unread.
            discard(n);
        } else if (n > 0) {
            const std::size_t got = port_.read(incoming.data(), n);
            // Makes room by dropping the oldest bytes: with fill 200 and got 100, drop is 44, the
            // remaining 156 move to the front and fill ends at 256. As got is below 256 here, drop
            // stays below fill.
            if (fill + got > kEraseWindow) {
                const std::size_t drop = fill + got - kEraseWindow;
                std::copy(window.begin() + drop, window.begin() + fill, window.begin());
                fill -= drop;
            }
            std::copy(incoming.begin(), incoming.begin() + got, window.begin() + fill);
            fill += got;
        }
        // The confirmation is the erase frame itself sent back, at any offset. The bound keeps the
        // comparison within received bytes and runs no pass while fill is below 4.
        for (std::size_t i = 0; i + kEraseFrame.size() <= fill; ++i) {
            if (std::equal(kEraseFrame.begin(), kEraseFrame.end(), window.begin() + i)) return WaitResult::Ready;
        }
        const uint32_t now = services_.clock().milliseconds();
        if (isMoreThan(now, t0, kEraseLimitMs)) return WaitResult::TimedOut;
        if (isMoreThan(now, progressMark, kProgressIntervalMs)) {
            // One percent per 130 ms: 1300 ms shows 10, and from 13000 ms the bar stays at 100
            // until the 15 s limit.
            progress.setPosition(static_cast<int>(std::min<uint32_t>(100, elapsedMs(now, t0) / kProgressStepMs)));
            // Advances by the interval rather than to now, so a late pass does not shift the later
            // updates.
            progressMark += kProgressIntervalMs;
        }
        if (closing_.requested()) {
            closeDeviceLink();
            return WaitResult::Closed;
        }
        services_.processPendingEvents();
    }
}

void DeviceLink::onDeviceChange(uint32_t now) {
    // A change that arrives while we wait for the device is not recorded: the
    // wait ends by itself (its time limit) when the device has gone.
    if (waiting_) return;
    // Each further change overwrites the time, so the settling period starts again from the latest
    // one.
    deviceChangeTime_ = now;
    deviceChangePending_ = true;
}

void DeviceLink::onTimerTick(uint32_t now) {
    if (!deviceChangePending_ || !isMoreThan(now, deviceChangeTime_, kDeviceSettleMs)) return;
    // Cleared before the scan, so one change leads to one scan, even when the listing fails.
    deviceChangePending_ = false;
    const int found = scanDevicePorts();
    // A failed listing says nothing about the device, so the link stays as it is. Without a link
    // the scan has only refreshed devicePorts_.
    if (found < 0 || !linkConnected_) return;
    // The link is cut when its own port is no longer among the FTDI ports,
    // also when another converter is still plugged in.
    const bool present = std::any_of(devicePorts_.begin(), devicePorts_.end(),
                                     [&](const SerialPortInfo& p) { return p.deviceNode == openNode_; });
    if (present) return;
    services_.messageBox(MessageId::ConnectionCut);
    closeDeviceLink();
}

}  // namespace vx31
