// SPDX-License-Identifier: Apache-2.0
#pragma once
// SerialPort on a POSIX terminal device (termios).

#include "platform/SerialPort.h"

namespace vx31 {

// Holds one exclusively locked descriptor from open to close; applyLineSettings is a separate step
// that fails until open has succeeded.
class PosixSerialPort final : public SerialPort {
public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    // A copy would close the same descriptor twice.
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    bool open(const std::u16string& deviceNode) override;
    bool isOpen() const override { return fd_ >= 0; }
    bool applyLineSettings() override;
    std::size_t bytesQueued() override;
    std::size_t read(uint8_t* buffer, std::size_t n) override;
    std::size_t write(const uint8_t* bytes, std::size_t n) override;
    void close() override;

private:
    // Negative while closed; close resets it, so the destructor does nothing after an explicit
    // close.
    int fd_ = -1;
};

}  // namespace vx31
