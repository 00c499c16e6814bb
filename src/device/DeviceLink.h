// SPDX-License-Identifier: Apache-2.0
#pragma once
// The serial link to the measuring device: finding its FTDI port, opening
// and configuring it, the handshake that marks the link as connected, the
// erase command's exchange, and the watchdog that notices an unplugged
// device. One instance, owned by the main window and used only on the
// user-interface thread.
//
// The waits for the device never block: each pass reads exactly the bytes
// queued and lets the window handle its pending events, so the timer and the
// close box keep working. Closing the window sets the `CloseRequest` the link
// was given, which ends a running wait with the link closed.

#include <cstdint>
#include <vector>

#include "device/CloseRequest.h"
#include "device/ProgressSink.h"
#include "platform/SerialPort.h"
#include "platform/SystemServices.h"

namespace vx31 {

class DeviceLink {
public:
    static constexpr uint32_t kHandshakeLimitMs = 3000;
    static constexpr uint32_t kEraseLimitMs = 15000;
    static constexpr uint32_t kProgressIntervalMs = 200;
    static constexpr uint32_t kProgressStepMs = 130;
    static constexpr uint32_t kDeviceSettleMs = 1000;
    static constexpr std::size_t kEraseWindow = 256;
    static constexpr std::size_t kMaxPorts = 256;

    // `closing` is the window's close request, read by every wait.
    DeviceLink(SystemServices& services, SerialPortDiscovery& discovery, SerialPort& port, CloseRequest& closing);

    // Number of FTDI serial ports present, or -1 when the list of present
    // devices cannot be obtained. Fills devicePorts().
    int scanDevicePorts();

    // Ready: the port is open and the device answered the handshake. Any
    // other result leaves the port closed: NoLink (no single device port, or
    // it failed to open, to take the line settings or the handshake command),
    // TimedOut, Closed, Overflow (more bytes than an answer). On an already
    // connected link the handshake is repeated in its re-check form.
    WaitResult connectDevice();

    // Ready: the device confirmed the erase; Closed: abandoned because the
    // window is closing (link closed); NoLink: the command could not be sent;
    // TimedOut: no confirmation within 15 s. After NoLink and TimedOut the
    // link is left for the caller to close.
    WaitResult eraseDeviceData(ProgressSink& progress);

    void closeDeviceLink();

    // Timer step: after a device change has settled for more than a second,
    // rescan, and report the link as cut when its device has gone.
    void onTimerTick(uint32_t now);
    // A serial device appeared or went away.
    void onDeviceChange(uint32_t now);

    bool linkConnected() const { return linkConnected_; }
    bool portOpen() const { return port_.isOpen(); }
    bool waiting() const { return waiting_; }
    bool deviceChangePending() const { return deviceChangePending_; }
    uint32_t deviceChangeTime() const { return deviceChangeTime_; }
    const std::vector<SerialPortInfo>& devicePorts() const { return devicePorts_; }

    // Guards the erase command against being started again from inside one
    // of its own waits.
    bool commandRunning = false;

private:
    WaitResult handshake(bool recheck);
    void discard(std::size_t n);

    SystemServices& services_;
    SerialPortDiscovery& discovery_;
    SerialPort& port_;
    CloseRequest& closing_;

    bool linkConnected_ = false;
    std::u16string openNode_;  // device node of the open port
    std::vector<SerialPortInfo> devicePorts_;
    bool deviceChangePending_ = false;
    uint32_t deviceChangeTime_ = 0;
    bool waiting_ = false;
};

}  // namespace vx31
