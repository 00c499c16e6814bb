// SPDX-License-Identifier: Apache-2.0
#pragma once
// Removable volumes on Linux, from the mount table and sysfs.
//
// A mounted filesystem counts as removable when its block device, or the
// disk it is a partition of, is marked removable in sysfs, is an SD/MMC
// device (mmcblk...), or hangs on a USB bus. Mounts of the device that holds
// the root filesystem are left out, and so are mounts of a subfolder (bind
// mounts), because a volume's root folder is its mount point. Each device is
// taken once, at its first mount path; the result is sorted by mount path,
// which takes the place of drive letters.

#include <string>

#include "platform/RemovableVolumes.h"

namespace vx31 {

class LinuxRemovableVolumes : public RemovableVolumes {
public:
    // `procRoot` holds self/mountinfo, `sysRoot` holds dev/block/MAJ:MIN
    // links into devices/...; tests point them at a fake tree.
    explicit LinuxRemovableVolumes(std::string procRoot = "/proc", std::string sysRoot = "/sys")
        : procRoot_(std::move(procRoot)), sysRoot_(std::move(sysRoot)) {}

    std::optional<std::vector<std::u16string>> removableRoots() override;

    // Whether the block device MAJ:MIN (e.g. "8:17") is removable by the
    // rules above.
    bool isRemovableDevice(const std::string& majorMinor) const;

private:
    std::string procRoot_;
    std::string sysRoot_;
};

// One line of /proc/self/mountinfo, with the octal escapes of the paths
// (\040 for a space and so on) decoded. False for a malformed line.
struct MountInfoLine {
    std::string majorMinor;
    std::string root;
    std::string mountPoint;
};
bool parseMountInfoLine(const std::string& line, MountInfoLine* out);

}  // namespace vx31
