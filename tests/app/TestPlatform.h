// SPDX-License-Identifier: Apache-2.0
#pragma once
// The platform objects of a window under test: no serial device, no
// removable drive, no watch on /dev. A test that needs a device passes its
// own discovery and port.

#include <memory>

#include "app/ViewerPlatform.h"
#include "platform/testing/SerialTestDoubles.h"

namespace vx31::test {

inline ViewerPlatform testPlatform(std::unique_ptr<SerialPortDiscovery> discovery = nullptr,
                                   std::unique_ptr<SerialPort> port = nullptr) {
    ViewerPlatform p;
    p.serialDiscovery = discovery ? std::move(discovery) : std::make_unique<FixedDiscovery>();
    p.serialPort = port ? std::move(port) : std::make_unique<RecordingPort>();
    p.removableVolumes = std::make_unique<FixedRemovableVolumes>(std::vector<std::u16string>{});
    return p;
}

}  // namespace vx31::test
