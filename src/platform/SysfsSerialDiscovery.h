// SPDX-License-Identifier: Apache-2.0
#pragma once
// Lists the serial ports of FTDI USB-serial converters from sysfs: every
// entry of <sys>/class/tty whose device is driven by ftdi_sio or sits below a
// USB device with vendor 0403. The roots are injectable so that tests can
// build a fake tree.

#include "platform/SerialPort.h"

namespace vx31 {

class SysfsSerialDiscovery final : public SerialPortDiscovery {
public:
    explicit SysfsSerialDiscovery(std::u16string sysRoot = u"/sys", std::u16string devRoot = u"/dev");
    std::optional<std::vector<SerialPortInfo>> listFtdiPorts() override;

    // At most this many ports are reported; further ones are ignored.
    static constexpr std::size_t kMaxPorts = 256;

private:
    std::u16string sysRoot_;
    std::u16string devRoot_;
};

// Orders names so that the numbers in them compare by value: ttyUSB2 comes
// before ttyUSB10.
bool naturalLess(const std::string& a, const std::string& b);

}  // namespace vx31
