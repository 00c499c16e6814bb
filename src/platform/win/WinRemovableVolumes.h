// SPDX-License-Identifier: Apache-2.0
#pragma once
// Removable volumes on Windows: the drive letters whose type is
// DRIVE_REMOVABLE (card readers, USB sticks), from A: to Z:, as "E:\".
// The drive that holds Windows is left out even when it is removable (a
// system started from a stick); when it cannot be told, nothing is offered.
// The system calls are injectable so that tests can play any set of drives.

#include <cstdint>

#include "platform/RemovableVolumes.h"

namespace vx31 {

struct DriveCalls {
    uint32_t (*logicalDrives)();                 // GetLogicalDrives: bit 0 = A:
    unsigned (*driveType)(const wchar_t* root);  // GetDriveTypeW
    wchar_t (*systemDrive)();                    // letter of the Windows folder; 0 when unknown
};

const DriveCalls& win32DriveCalls();

class WinRemovableVolumes : public RemovableVolumes {
public:
    explicit WinRemovableVolumes(const DriveCalls& calls = win32DriveCalls()) : calls_(calls) {}
    std::optional<std::vector<std::u16string>> removableRoots() override;

private:
    const DriveCalls& calls_;
};

}  // namespace vx31
