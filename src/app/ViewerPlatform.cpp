#include "app/ViewerPlatform.h"

#include "platform/DevWatcher.h"
#include "platform/LinuxRemovableVolumes.h"
#include "platform/PosixSerialPort.h"
#include "platform/SysfsSerialDiscovery.h"

namespace vx31 {

ViewerPlatform makeSystemPlatform() {
    ViewerPlatform p;
    p.serialDiscovery = std::make_unique<SysfsSerialDiscovery>();
    p.serialPort = std::make_unique<PosixSerialPort>();
    p.removableVolumes = std::make_unique<LinuxRemovableVolumes>();
    p.deviceWatcher = std::make_unique<DevWatcher>();
    return p;
}

}  // namespace vx31
