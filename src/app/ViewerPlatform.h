// SPDX-License-Identifier: Apache-2.0
#pragma once
// The platform objects the main window works through besides the services:
// the serial port and its discovery (the device link), the removable drives
// (the SD card import) and the watch on device nodes (the link's watchdog).
// Built once at start-up by makeSystemPlatform (the composition root,
// CNIRS_VX31App::InitInstance, calls it), or by a test with its doubles,
// and handed to the window, which owns them from then on.

#include <memory>

#include "platform/RemovableVolumes.h"
#include "platform/SerialPort.h"

namespace vx31 {

struct ViewerPlatform {
    std::unique_ptr<SerialPortDiscovery> serialDiscovery;
    std::unique_ptr<SerialPort> serialPort;
    std::unique_ptr<RemovableVolumes> removableVolumes;
    // Null: device changes are not watched (the watchdog then never runs).
    std::unique_ptr<DeviceChangeWatcher> deviceWatcher;
};

// The real ones: on Linux sysfs discovery, a POSIX serial port, the removable
// volumes of /proc and /sys, the inotify watch on /dev; on Windows SetupAPI
// discovery, a COM port, the removable drive letters and a watch that polls
// the FTDI ports.
ViewerPlatform makeSystemPlatform();

}  // namespace vx31
