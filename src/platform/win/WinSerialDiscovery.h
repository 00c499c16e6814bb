// SPDX-License-Identifier: Apache-2.0
#pragma once
// The serial ports of FTDI USB-serial converters on Windows, as the device's
// own software finds them: every present device whose instance ID contains
// "FTDIBUS" (the FTDI driver's bus) names its port in the "PortName" value
// of its hardware registry key (COM5). A device whose key cannot be opened
// is skipped; one whose "PortName" cannot be read is listed without a port.

#include <functional>

#include "platform/SerialPort.h"

namespace vx31 {

// A present device as the enumeration reports it. `keyOpened` and
// `portName` are only looked up for FTDI devices.
struct PresentDevice {
    std::u16string instanceId;
    bool keyOpened = false;
    std::optional<std::u16string> portName;
};

// Present devices from SetupAPI (every class); nullopt when the list cannot
// be had.
std::optional<std::vector<PresentDevice>> listPresentDevices();

// Whether an instance ID belongs to the FTDI driver (case-sensitive, as the
// driver spells it).
bool isFtdiInstanceId(std::u16string_view id);

// The FTDI ports among `devices`: name "COM5", device node "\\.\COM5" (the
// form every port number opens with), ordered by port number, at most
// kMaxPorts.
std::vector<SerialPortInfo> ftdiPortsOf(const std::vector<PresentDevice>& devices);

class WinSerialDiscovery final : public SerialPortDiscovery {
public:
    using Lister = std::function<std::optional<std::vector<PresentDevice>>()>;
    explicit WinSerialDiscovery(Lister lister = listPresentDevices) : lister_(std::move(lister)) {}
    std::optional<std::vector<SerialPortInfo>> listFtdiPorts() override;

    static constexpr std::size_t kMaxPorts = 256;

private:
    Lister lister_;
};

}  // namespace vx31
