// SPDX-License-Identifier: Apache-2.0
#pragma once
// SerialPort on a Windows communications port ("\\.\COM5"). Opened without
// sharing, so a port another program holds is refused; reads return at once
// with what is queued (SetCommTimeouts: MAXDWORD interval, no totals), and a
// write gives up after a second rather than hang on a stalled line.

#include "platform/SerialPort.h"

namespace vx31 {

class WinSerialPort final : public SerialPort {
public:
    WinSerialPort() = default;
    ~WinSerialPort() override;
    WinSerialPort(const WinSerialPort&) = delete;
    WinSerialPort& operator=(const WinSerialPort&) = delete;

    bool open(const std::u16string& deviceNode) override;
    bool isOpen() const override { return handle_ != nullptr; }
    bool applyLineSettings() override;
    std::size_t bytesQueued() override;
    std::size_t read(uint8_t* buffer, std::size_t n) override;
    std::size_t write(const uint8_t* bytes, std::size_t n) override;
    void close() override;

private:
    void* handle_ = nullptr;  // HANDLE; null when closed
};

}  // namespace vx31
