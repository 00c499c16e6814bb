// SPDX-License-Identifier: Apache-2.0
#include "platform/SysfsSerialDiscovery.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/Text.h"

namespace fs = std::filesystem;

namespace vx31 {

namespace {

// Builds the list of FTDI ports from the tty class folder of sysfs. listFtdiPorts gathers and
// sorts the entry names, then resolves each entry's device link, has isFtdiDevice judge the result
// by driver or vendor id, and takes the node name from deviceName. Only the two root paths persist
// between calls, so each call reads the tree afresh.
constexpr const char* kFtdiDriver = "ftdi_sio";
constexpr const char* kFtdiVendor = "0403";
// How far above the tty's device the USB device may sit (port, interface,
// device; a little slack for hubs of other layouts).
constexpr int kMaxAncestorLevels = 6;

// A file that cannot be opened gives an empty string, which then matches no vendor id.
std::string readFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

bool sameIgnoringCase(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended when
        // widened to char16_t.
        for (char& c : s) c = static_cast<char>(asciiLower(static_cast<char16_t>(static_cast<unsigned char>(c))));
    };
    lower(a);
    lower(b);
    return a == b;
}

// The bound driver is asked first. Failing that, the nearest folder upwards with an idVendor file
// decides alone, so a hub above it is not consulted. Both paths must be canonical, or the stop at
// sysRoot would not match.
bool isFtdiDevice(const fs::path& device, const fs::path& sysRoot) {
    std::error_code ec;
    const fs::path driver = fs::canonical(device / "driver", ec);
    if (!ec && driver.filename() == kFtdiDriver) return true;
    fs::path p = device;
    for (int level = 0; level < kMaxAncestorLevels && p.has_relative_path() && p != sysRoot; ++level) {
        const fs::path vendorFile = p / "idVendor";
        if (fs::exists(vendorFile, ec)) return sameIgnoringCase(readFirstLine(vendorFile), kFtdiVendor);
        p = p.parent_path();
    }
    return false;
}

// The node name the kernel gave the device (DEVNAME in uevent), else the
// sysfs entry's own name.
std::string deviceName(const fs::path& ttyEntry, const std::string& fallback) {
    std::ifstream in(ttyEntry / "uevent");
    std::string line;
    while (in && std::getline(in, line)) {
        // The prefix is 8 characters long, so "DEVNAME=ttyUSB0" gives "ttyUSB0"; a line with an
        // empty value is passed over.
        if (line.rfind("DEVNAME=", 0) == 0 && line.size() > 8) return line.substr(8);
    }
    return fallback;
}

}  // namespace

bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && isDigit(a[ie])) ++ie;
            while (je < b.size() && isDigit(b[je])) ++je;
            // Compare the digit runs by value: skip leading zeros, then length, then text.
            std::size_t is = i, js = j;
            while (is + 1 < ie && a[is] == '0') ++is;
            while (js + 1 < je && b[js] == '0') ++js;
            // With leading zeros gone, the longer run is the larger number: 10 has two digits and
            // 2 has one. Nothing is converted, so long runs cannot overflow.
            if (ie - is != je - js) return ie - is < je - js;
            const int c = a.compare(is, ie - is, b, js, je - js);
            if (c != 0) return c < 0;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    // Reached by equal names and by names differing only in leading zeros; plain text order then
    // puts ttyUSB02 before ttyUSB2, so different names never tie.
    return a < b;
}

SysfsSerialDiscovery::SysfsSerialDiscovery(std::u16string sysRoot, std::u16string devRoot)
    : sysRoot_(std::move(sysRoot)), devRoot_(std::move(devRoot)) {}

std::optional<std::vector<SerialPortInfo>> SysfsSerialDiscovery::listFtdiPorts() {
    std::error_code ec;
    const fs::path root = fs::canonical(fs::path(toUtf8(sysRoot_)), ec);
    if (ec) return std::nullopt;
    const fs::path ttyDir = root / "class" / "tty";
    fs::directory_iterator it(ttyDir, ec);
    if (ec) return std::nullopt;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : it) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting before the kMaxPorts cut keeps the result stable.
    std::sort(names.begin(), names.end(), naturalLess);

    std::vector<SerialPortInfo> ports;
    for (const std::string& name : names) {
        const fs::path entry = ttyDir / name;
        // Virtual terminals and ptys have no device behind them.
        const fs::path device = fs::canonical(entry / "device", ec);
        if (ec || !isFtdiDevice(device, root)) continue;
        SerialPortInfo info;
        info.name = fromUtf8(name);
        info.deviceNode = joinPath(devRoot_, fromUtf8(deviceName(entry, name)));
        ports.push_back(std::move(info));
        if (ports.size() == kMaxPorts) break;
    }
    return ports;
}

}  // namespace vx31
