// SPDX-License-Identifier: Apache-2.0
#pragma once
// The serial line to the measuring device, the list of FTDI USB-serial ports
// present, and a signal that the set of serial devices changed. The device
// link sees the operating system only through these three interfaces; the
// POSIX implementations are PosixSerialPort, SysfsSerialDiscovery and
// DevWatcher.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx31 {

// A byte stream to one serial port. Reads never block: callers ask how many
// bytes are queued and read exactly that many.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens an existing device node for reading and writing, refusing when
    // another program holds it. False when absent, in use or already open.
    virtual bool open(const std::u16string& deviceNode) = 0;
    virtual bool isOpen() const = 0;
    // 38400 baud, 8 data bits, no parity, one stop bit; flow control and the
    // other settings stay as the port had them. False when not applied.
    virtual bool applyLineSettings() = 0;
    // Bytes waiting in the input queue; 0 when closed or on an error.
    virtual std::size_t bytesQueued() = 0;
    // Reads up to `n` bytes already queued; returns how many were read.
    virtual std::size_t read(uint8_t* buffer, std::size_t n) = 0;
    // Writes `n` bytes; returns how many were written (short on a failure).
    virtual std::size_t write(const uint8_t* bytes, std::size_t n) = 0;
    // Closing a port that is not open does nothing.
    virtual void close() = 0;
};

// A serial port that belongs to an FTDI USB-serial converter.
struct SerialPortInfo {
    std::u16string name;        // e.g. ttyUSB0
    std::u16string deviceNode;  // e.g. /dev/ttyUSB0; empty when unknown
};

class SerialPortDiscovery {
public:
    virtual ~SerialPortDiscovery() = default;
    // The FTDI ports present, in a stable order; nullopt when the list of
    // present devices cannot be obtained.
    virtual std::optional<std::vector<SerialPortInfo>> listFtdiPorts() = 0;
};

// Watches for serial devices appearing or going away. Polled from the event
// loop: `fd()` becomes readable when something happened, `takeChanges()`
// drains what is pending and says whether a serial device was among it.
class DeviceChangeWatcher {
public:
    virtual ~DeviceChangeWatcher() = default;
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual int fd() const = 0;  // -1 when not started
    virtual bool takeChanges() = 0;
};

}  // namespace vx31
