// SPDX-License-Identifier: Apache-2.0
#pragma once
// DeviceChangeWatcher on Linux: an inotify watch on /dev that reports terminal
// device nodes (tty*) being created or removed, which is what plugging or
// unplugging a USB-serial converter does. The folder is injectable for tests.

#include "platform/SerialPort.h"

namespace vx31 {

class DevWatcher final : public DeviceChangeWatcher {
public:
    explicit DevWatcher(std::u16string folder = u"/dev");
    ~DevWatcher() override;
    DevWatcher(const DevWatcher&) = delete;
    DevWatcher& operator=(const DevWatcher&) = delete;

    bool start() override;
    void stop() override;
    int fd() const override { return fd_; }
    bool takeChanges() override;

private:
    std::u16string folder_;
    int fd_ = -1;
};

}  // namespace vx31
