// SPDX-License-Identifier: Apache-2.0
// Removable volumes found in a fake /proc and /sys tree.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/LinuxRemovableVolumes.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway /proc and /sys tree in the temp folder and points LinuxRemovableVolumes at
// it, so the rules for what counts as a card run without real devices. The fixture lays out the
// same four disks before each test, and a test then writes its own mount table, which has to exist
// before the roots are asked for. A volume's answer joins the two halves: the device number in a
// mount line leads through dev/block to the disk's folder. The last test parses single mount lines
// and needs no tree.
class FakeSystem {
public:
    FakeSystem() {
        std::string pattern = (fs::temp_directory_path() / "vx31-vol-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the path is taken from pattern only after the
        // call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        root_ = pattern;
        fs::create_directories(root_ / "proc/self");
        fs::create_directories(root_ / "sys/dev/block");
    }
    ~FakeSystem() {
        // With an error code remove_all reports a failure instead of throwing, which in a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string proc() const { return (root_ / "proc").string(); }
    std::string sys() const { return (root_ / "sys").string(); }

    // A disk below devices/<parentPath>/block/<disk>, with an optional
    // partition, linked from dev/block/MAJ:MIN as the kernel does.
    void disk(const std::string& parentPath, const std::string& disk, const std::string& diskDev, bool removable,
              const std::string& partition = {}, const std::string& partDev = {}) {
        const fs::path dir = root_ / "sys/devices" / parentPath / "block" / disk;
        fs::create_directories(dir);
        std::ofstream(dir / "removable") << (removable ? "1\n" : "0\n");
        link(diskDev, dir);
        if (!partition.empty()) {
            fs::create_directories(dir / partition);
            // Only the disk's folder gets a "removable" file; a partition has to be judged by its
            // parent.
            std::ofstream(dir / partition / "partition") << "1\n";
            link(partDev, dir / partition);
        }
    }
    // Each call replaces the whole table, and the temporary stream is closed by the end of the
    // statement, so a reader sees all the text.
    void mountinfo(const std::string& text) { std::ofstream(root_ / "proc/self/mountinfo") << text; }

private:
    void link(const std::string& dev, const fs::path& target) {
        fs::create_directory_symlink(fs::relative(target, root_ / "sys/dev/block"), root_ / "sys/dev/block" / dev);
    }
    fs::path root_;
};

class LinuxRemovableVolumesTest : public ::testing::Test {
protected:
    // One disk for each reason: sda is fixed, sdb has flag 0 but a USB path, mmcblk0 has flag 0
    // but is an MMC device, sdc has flag 1 without USB, and sdd is fixed and has no partition.
    void SetUp() override {
        sys.disk("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", "sda", "8:0", false, "sda1", "8:1");
        sys.disk("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0", "sdb", "8:16", false, "sdb1",
                 "8:17");
        sys.disk("platform/sdhci/mmc_host/mmc0/mmc0:0001", "mmcblk0", "179:0", false, "mmcblk0p1", "179:1");
        sys.disk("pci0000:00/0000:00:1f.0/host7/target7:0:0/7:0:0:0", "sdc", "8:32", true, "sdc1", "8:33");
        sys.disk("pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0", "sdd", "8:48", false);
    }
    FakeSystem sys;
};

TEST_F(LinuxRemovableVolumesTest, RemovableUsbAndMmcVolumesInMountPathOrder) {
    // The escape \040 is octal for 32, a space. Left out are /aaa, whose root is /DCIM rather than
    // the volume's own, /z/second, which mounts 179:1 again, and the line that does not parse.
    sys.mountinfo(
        "20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "21 20 0:20 / /proc rw - proc proc rw\n"
        "22 20 0:23 / /tmp rw - tmpfs tmpfs rw\n"
        "23 20 8:1 /home /home rw - ext4 /dev/sda1 rw\n"
        "30 20 179:1 / /media/u/SD rw shared:5 - vfat /dev/mmcblk0p1 rw\n"
        "31 20 8:17 / /media/u/MY\\040CARD rw - vfat /dev/sdb1 rw\n"
        "32 20 8:33 / /mnt/r rw - vfat /dev/sdc1 rw\n"
        "33 20 8:48 / /data rw - ext4 /dev/sdd rw\n"
        "34 20 8:17 /DCIM /aaa rw - vfat /dev/sdb1 rw\n"
        "35 20 179:1 / /z/second rw - vfat /dev/mmcblk0p1 rw\n"
        "garbage line\n");
    LinuxRemovableVolumes volumes(sys.proc(), sys.sys());
    const auto roots = volumes.removableRoots();
    ASSERT_TRUE(roots.has_value());
    EXPECT_EQ(*roots, (std::vector<std::u16string>{u"/media/u/MY CARD", u"/media/u/SD", u"/mnt/r"}));
}

TEST_F(LinuxRemovableVolumesTest, SystemOnAUsbDiskIsNeverACard) {
    // Device 8:17 would count as removable by its USB path, but it holds "/", so its second mount
    // is dropped too.
    sys.mountinfo(
        "20 1 8:17 / / rw - ext4 /dev/sdb1 rw\n"
        "21 20 8:17 / /boot/again rw - ext4 /dev/sdb1 rw\n"
        "30 20 179:1 / /media/SD rw - vfat /dev/mmcblk0p1 rw\n");
    LinuxRemovableVolumes volumes(sys.proc(), sys.sys());
    EXPECT_EQ(volumes.removableRoots(), (std::vector<std::u16string>{u"/media/SD"}));
}

// No answer differs from an empty list: without a "/" line the system's own volume cannot be ruled
// out, even though a card is mounted.
TEST_F(LinuxRemovableVolumesTest, UnknownSystemVolumeGivesNoAnswer) {
    LinuxRemovableVolumes missing(sys.proc() + "/nowhere", sys.sys());
    EXPECT_FALSE(missing.removableRoots().has_value());
    sys.mountinfo("30 20 179:1 / /media/SD rw - vfat /dev/mmcblk0p1 rw\n");
    LinuxRemovableVolumes noRoot(sys.proc(), sys.sys());
    EXPECT_FALSE(noRoot.removableRoots().has_value());
}

TEST_F(LinuxRemovableVolumesTest, DeviceRules) {
    // No mount table is written here; the device rules need only the /sys half.
    LinuxRemovableVolumes volumes(sys.proc(), sys.sys());
    EXPECT_FALSE(volumes.isRemovableDevice("8:1"));
    EXPECT_TRUE(volumes.isRemovableDevice("8:16"));   // whole USB disk
    EXPECT_TRUE(volumes.isRemovableDevice("8:17"));   // its partition
    EXPECT_TRUE(volumes.isRemovableDevice("179:0"));  // mmcblk
    EXPECT_TRUE(volumes.isRemovableDevice("8:33"));   // removable flag of the parent disk
    EXPECT_FALSE(volumes.isRemovableDevice("8:48"));
    EXPECT_FALSE(volumes.isRemovableDevice("0:23"));  // no block device
}

TEST(MountInfoLine, DecodesEscapesAndNeedsTheSeparator) {
    MountInfoLine m;
    // Octal \134 is 92, a backslash, and \011 is a tab.
    ASSERT_TRUE(parseMountInfoLine("36 35 98:0 /mnt1 /mnt/a\\134b\\011c rw,noatime master:1 - ext3 /dev/root rw", &m));
    EXPECT_EQ(m.majorMinor, "98:0");
    EXPECT_EQ(m.root, "/mnt1");
    EXPECT_EQ(m.mountPoint, "/mnt/a\\b\tc");
    // Enough fields, but no lone "-" between them.
    EXPECT_FALSE(parseMountInfoLine("36 35 98:0 /mnt1 /mnt/a rw ext3 /dev/root rw x y", &m));
    EXPECT_FALSE(parseMountInfoLine("", &m));
}

}  // namespace
}  // namespace vx31
