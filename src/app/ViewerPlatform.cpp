// SPDX-License-Identifier: Apache-2.0
#include "app/ViewerPlatform.h"

#if defined(_WIN32)
#include "platform/win/PollingDeviceWatcher.h"
#include "platform/win/WinRemovableVolumes.h"
#include "platform/win/WinSerialDiscovery.h"
#include "platform/win/WinSerialPort.h"
#else
#include "platform/DevWatcher.h"
#include "platform/LinuxRemovableVolumes.h"
#include "platform/PosixSerialPort.h"
#include "platform/SysfsSerialDiscovery.h"
#endif

namespace vx31 {

ViewerPlatform makeSystemPlatform() {
    ViewerPlatform p;
#if defined(_WIN32)
    p.serialDiscovery = std::make_unique<WinSerialDiscovery>();
    p.serialPort = std::make_unique<WinSerialPort>();
    p.removableVolumes = std::make_unique<WinRemovableVolumes>();
    // Windows tells only windows about devices: the watch lists the FTDI
    // ports again each time it is asked, with a discovery of its own.
    p.deviceWatcher = std::make_unique<PollingDeviceWatcher>(std::make_unique<WinSerialDiscovery>());
#else
    p.serialDiscovery = std::make_unique<SysfsSerialDiscovery>();
    p.serialPort = std::make_unique<PosixSerialPort>();
    p.removableVolumes = std::make_unique<LinuxRemovableVolumes>();
    p.deviceWatcher = std::make_unique<DevWatcher>();
#endif
    return p;
}

}  // namespace vx31
