// SPDX-License-Identifier: Apache-2.0
#include "platform/win/WinRemovableVolumes.h"

#include <windows.h>

#include <cwctype>

namespace vx31 {

namespace {

uint32_t sysLogicalDrives() { return ::GetLogicalDrives(); }
unsigned sysDriveType(const wchar_t* root) { return ::GetDriveTypeW(root); }
wchar_t sysSystemDrive() {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT n = ::GetSystemWindowsDirectoryW(folder, MAX_PATH + 1);
    // The call gives 0 on failure and the needed size when the buffer is too small, so both ends
    // are checked before the text is used. A folder that doesn't start with a drive letter and a
    // colon also gives 0.
    if (n < 2 || n > MAX_PATH || folder[1] != L':') return 0;
    return static_cast<wchar_t>(std::towupper(folder[0]));
}

}  // namespace

const DriveCalls& win32DriveCalls() {
    static const DriveCalls calls{sysLogicalDrives, sysDriveType, sysSystemDrive};
    return calls;
}

std::optional<std::vector<std::u16string>> WinRemovableVolumes::removableRoots() {
    const wchar_t system = calls_.systemDrive();
    // The 0 of an unknown system drive ends here too. The nullopt differs from an empty list,
    // which means the drives were looked at and none qualified.
    if (system < L'A' || system > L'Z') return std::nullopt;
    const uint32_t drives = calls_.logicalDrives();
    std::vector<std::u16string> roots;
    for (int k = 0; k < 26; ++k) {
        // With C: as the system drive, a mask of 0x14 has bits 2 and 4 set: C: is passed over
        // below, and E: is listed if its type is removable.
        if ((drives & (1u << k)) == 0) continue;
        const wchar_t letter = static_cast<wchar_t>(L'A' + k);
        if (letter == system) continue;
        const wchar_t root[] = {letter, L':', L'\\', L'\0'};
        if (calls_.driveType(root) != DRIVE_REMOVABLE) continue;
        roots.push_back(std::u16string{static_cast<char16_t>(letter), u':', u'\\'});
    }
    return roots;
}

}  // namespace vx31
