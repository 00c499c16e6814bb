// SPDX-License-Identifier: Apache-2.0
#pragma once
// The erase command of the main window (button 1028): asks for confirmation,
// connects, erases the measurement data stored in the device and reports the
// outcome. The link is always closed when the command ends.

#include "device/DeviceLink.h"

namespace vx31 {

void runEraseCommand(DeviceLink& link, SystemServices& services, ProgressSink& progress);

}  // namespace vx31
