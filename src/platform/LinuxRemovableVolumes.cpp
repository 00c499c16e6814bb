// SPDX-License-Identifier: Apache-2.0
#include "platform/LinuxRemovableVolumes.h"

#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Text.h"

namespace vx31 {

namespace {

// The kernel writes space, tab, newline and backslash in paths as \ooo.
std::string decodeOctalEscapes(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t k = 0; k < s.size(); ++k) {
        // An escape needs three characters after its backslash. The bound keeps the reads of a, b
        // and c inside the string, and a backslash too near the end is copied as it stands.
        if (s[k] == '\\' && k + 3 < s.size()) {
            const char a = s[k + 1], b = s[k + 2], c = s[k + 3];
            // The first digit stops at 3 because \377 is 255, the largest value one byte can hold.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a space. The digits are skipped as
                // well, so a decoded backslash (\134) cannot start another escape.
                out.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                k += 3;
                continue;
            }
        }
        out.push_back(s[k]);
    }
    return out;
}

// Follows links, which turns a dev/block/MAJ:MIN link into the device's own directory. An empty
// result means the path could not be resolved.
std::string realPath(const std::string& p) {
    char buf[PATH_MAX];
    if (!::realpath(p.c_str(), buf)) return {};
    return buf;
}

// Tests by opening for reading, so a file that exists but cannot be read counts as absent.
bool fileExists(const std::string& p) {
    std::ifstream in(p);
    return static_cast<bool>(in);
}

// Reads the first line only. A file that cannot be opened gives an empty string, so a missing
// "removable" attribute simply does not equal "1".
std::string readTrimmed(const std::string& p) {
    std::ifstream in(p);
    std::string s;
    std::getline(in, s);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
    return s;
}

std::string parentOf(const std::string& p) {
    const auto slash = p.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string lastComponent(const std::string& p) {
    const auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// "usb1", "usb2" ...: the root hubs of the USB buses in the device tree.
bool isUsbBusComponent(const std::string& c) {
    // The length is checked first because all_of over no characters is true: a bare "usb" would
    // otherwise pass as a bus.
    if (c.size() <= 3 || c.compare(0, 3, "usb") != 0) return false;
    return std::all_of(c.begin() + 3, c.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

bool parseMountInfoLine(const std::string& line, MountInfoLine* out) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    // Splitting comes before decoding: a space inside a path is still \040 here, so it cannot
    // break one path into two fields.
    for (std::string f; in >> f;) fields.push_back(f);
    // id parent maj:min root mountpoint options [optional...] - fstype source superopts
    if (fields.size() < 10) return false;
    // The number of optional fields varies and may be zero, so the separator is searched for from
    // the seventh field on. The size check above keeps begin() + 6 in range.
    if (std::find(fields.begin() + 6, fields.end(), "-") == fields.end()) return false;
    if (fields[2].find(':') == std::string::npos) return false;
    out->majorMinor = fields[2];
    out->root = decodeOctalEscapes(fields[3]);
    out->mountPoint = decodeOctalEscapes(fields[4]);
    return true;
}

bool LinuxRemovableVolumes::isRemovableDevice(const std::string& majorMinor) const {
    // The root is resolved too, because the prefix comparison below sets it against a resolved
    // device path.
    const std::string sysReal = realPath(sysRoot_);
    const std::string device = realPath(sysRoot_ + "/dev/block/" + majorMinor);
    if (sysReal.empty() || device.empty()) return false;  // not a block device (tmpfs, proc ...)
    // A partition's own directory carries "partition"; the disk is its parent.
    const std::string disk = fileExists(device + "/partition") ? parentOf(device) : device;
    if (readTrimmed(disk + "/removable") == "1") return true;
    if (lastComponent(disk).rfind("mmcblk", 0) == 0) return true;
    // Components below the sysfs root only, so that the root's own name
    // cannot count.
    std::string rest = device.rfind(sysReal, 0) == 0 ? device.substr(sysReal.size()) : device;
    // In a path such as /devices/pci0000:00/usb1/1-2/block/sdb the component "usb1" decides. "1-2"
    // would not match.
    std::istringstream parts(rest);
    for (std::string c; std::getline(parts, c, '/');) {
        if (isUsbBusComponent(c)) return true;
    }
    return false;
}

// No value means the mounts could not be judged; an empty list means that no removable volume is
// mounted.
std::optional<std::vector<std::u16string>> LinuxRemovableVolumes::removableRoots() {
    std::ifstream in(procRoot_ + "/self/mountinfo");
    if (!in) return std::nullopt;
    // The table is read to its end before any mount is judged, since systemDevice is final only
    // after the last line.
    std::vector<MountInfoLine> mounts;
    std::string systemDevice;
    for (std::string line; std::getline(in, line);) {
        MountInfoLine m;
        if (!parseMountInfoLine(line, &m)) continue;
        if (m.mountPoint == "/") systemDevice = m.majorMinor;  // a later mount on / hides an earlier one
        mounts.push_back(std::move(m));
    }
    // Without the root filesystem's device its other mounts could not be left out, so no list is
    // given.
    if (systemDevice.empty()) return std::nullopt;

    std::map<std::string, std::string> firstMount;  // device -> smallest mount path
    // Remembers the answer for each device, negative ones too, so that several mounts of one
    // device cost a single sysfs lookup.
    std::map<std::string, bool> removable;
    for (const auto& m : mounts) {
        if (m.majorMinor == systemDevice || m.root != "/") continue;
        auto known = removable.find(m.majorMinor);
        if (known == removable.end()) known = removable.emplace(m.majorMinor, isRemovableDevice(m.majorMinor)).first;
        if (!known->second) continue;
        auto [it, inserted] = firstMount.emplace(m.majorMinor, m.mountPoint);
        // Compares the converted paths, the same form and order as the final sort.
        if (!inserted && pathFromNative(m.mountPoint) < pathFromNative(it->second)) it->second = m.mountPoint;
    }
    std::vector<std::u16string> roots;
    for (const auto& [dev, path] : firstMount) roots.push_back(pathFromNative(path));
    // The map is ordered by device text, where "8:17" comes before "8:2", so the paths need their
    // own sort.
    std::sort(roots.begin(), roots.end());
    return roots;
}

}  // namespace vx31
