// SPDX-License-Identifier: Apache-2.0
#include "platform/win/WinSerialDiscovery.h"

#include <windows.h>
// setupapi.h needs windows.h first.
#include <setupapi.h>

#include <algorithm>

#include "platform/win/WinText.h"

namespace vx31 {

namespace {

// "PortName" of the device's hardware key; nullopt when it cannot be read.
std::optional<std::u16string> readPortName(HKEY key) {
    wchar_t value[64] = {};
    // One character is held back so that the text stays terminated. A value over 126 bytes makes
    // the query fail, which gives nullopt.
    DWORD type = 0, bytes = sizeof value - sizeof(wchar_t);
    if (::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    // The query has set bytes to the stored size, which may count the terminator: COM5 stored with
    // it is 10 bytes, so 5 characters, and the loop trims them to 4.
    std::wstring name(value, bytes / sizeof(wchar_t));
    while (!name.empty() && name.back() == L'\0') name.pop_back();
    return fromWide(name);
}

// The number after a three-letter prefix ("COM12" gives 12), 0 for none.
unsigned portNumber(const std::u16string& name) {
    unsigned n = 0;
    // The bound on n stops the loop at 999999 at most, so a long run of digits can't overflow.
    for (size_t k = 3; k < name.size() && name[k] >= u'0' && name[k] <= u'9' && n < 100000; ++k)
        n = n * 10 + static_cast<unsigned>(name[k] - u'0');
    return n;
}

}  // namespace

bool isFtdiInstanceId(std::u16string_view id) { return id.find(u"FTDIBUS") != std::u16string_view::npos; }

std::optional<std::vector<PresentDevice>> listPresentDevices() {
    const HDEVINFO set = ::SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    if (set == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<PresentDevice> out;
    SP_DEVINFO_DATA info{};
    // SetupAPI checks this size and refuses the structure if it isn't set before the first call.
    info.cbSize = sizeof info;
    for (DWORD k = 0; ::SetupDiEnumDeviceInfo(set, k, &info); ++k) {
        wchar_t id[512] = {};
        // A device whose ID can't be read, or doesn't fit, is left out without ending the
        // enumeration.
        if (!::SetupDiGetDeviceInstanceIdW(set, &info, id, 512, nullptr)) continue;
        PresentDevice d;
        d.instanceId = fromWide(id);
        if (isFtdiInstanceId(d.instanceId)) {
            const HKEY key = ::SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
            // This call reports failure as INVALID_HANDLE_VALUE, not as null, so a test for null
            // would let a bad key through.
            if (key != INVALID_HANDLE_VALUE) {
                d.keyOpened = true;
                d.portName = readPortName(key);
                ::RegCloseKey(key);
            }
        }
        out.push_back(std::move(d));
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return out;
}

std::vector<SerialPortInfo> ftdiPortsOf(const std::vector<PresentDevice>& devices) {
    std::vector<SerialPortInfo> ports;
    for (const PresentDevice& d : devices) {
        if (!isFtdiInstanceId(d.instanceId) || !d.keyOpened) continue;
        // The limit applies in the order of the devices given, before the sort below.
        if (ports.size() == WinSerialDiscovery::kMaxPorts) break;
        SerialPortInfo p;
        // A port without a readable name keeps both strings empty and sorts first, as number 0.
        if (d.portName && !d.portName->empty()) {
            p.name = *d.portName;
            p.deviceNode = u"\\\\.\\" + *d.portName;
        }
        ports.push_back(std::move(p));
    }
    // Comparing numbers puts COM3 before COM12, which plain text order would reverse. Equal
    // numbers fall back to the name, and equal names keep their enumeration order.
    std::stable_sort(ports.begin(), ports.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
        const unsigned na = portNumber(a.name), nb = portNumber(b.name);
        return na != nb ? na < nb : a.name < b.name;
    });
    return ports;
}

std::optional<std::vector<SerialPortInfo>> WinSerialDiscovery::listFtdiPorts() {
    // Calling an empty std::function would throw, so a missing lister counts as a list that can't
    // be had.
    const auto devices = lister_ ? lister_() : std::nullopt;
    if (!devices) return std::nullopt;
    return ftdiPortsOf(*devices);
}

}  // namespace vx31
