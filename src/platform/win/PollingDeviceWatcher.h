// SPDX-License-Identifier: Apache-2.0
#pragma once
// DeviceChangeWatcher without a notification channel: each takeChanges()
// lists the FTDI ports again and reports whether the set differs from the
// last one seen. Windows announces devices with WM_DEVICECHANGE to windows
// only; a plain C++ core cannot wait on that, so the window layer either
// forwards that message or calls takeChanges() from its one-second timer.
// fd() stays -1: there is nothing to wait on.

#include <memory>

#include "platform/SerialPort.h"

namespace vx31 {

class PollingDeviceWatcher final : public DeviceChangeWatcher {
public:
    explicit PollingDeviceWatcher(std::unique_ptr<SerialPortDiscovery> discovery) : discovery_(std::move(discovery)) {}

    bool start() override;
    void stop() override { started_ = false; }
    int fd() const override { return -1; }
    bool takeChanges() override;

private:
    std::optional<std::vector<std::u16string>> snapshot();

    std::unique_ptr<SerialPortDiscovery> discovery_;
    std::optional<std::vector<std::u16string>> last_;
    bool started_ = false;
};

}  // namespace vx31
