// SPDX-License-Identifier: Apache-2.0
#include "platform/win/WinSerialPort.h"

#include <windows.h>

#include "platform/win/WinText.h"

namespace vx31 {

namespace {
// Drives one Win32 communications handle: open claims it and sets its timeouts, the other calls
// work on it, and close gives it back. handle_ is the only state, and the calls test it for null
// first, so on a closed port they return false or 0, or do nothing. open stores the handle only
// after its checks and timeouts have succeeded, so read and write can rely on those timeouts.
// Speed and framing are a separate step, applyLineSettings, which needs an open port.
constexpr DWORD kWriteTimeoutMs = 1000;
constexpr DWORD kMaxChunk = 1u << 20;
}  // namespace

WinSerialPort::~WinSerialPort() { close(); }

bool WinSerialPort::open(const std::u16string& deviceNode) {
    if (handle_ != nullptr || deviceNode.empty()) return false;
    const HANDLE h = ::CreateFileW(toWide(deviceNode).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null; stored in handle_ it
    // would pass for an open port.
    if (h == INVALID_HANDLE_VALUE) return false;
    // Only a communications device: a file or pipe of that name is not a port.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (::GetFileType(h) != FILE_TYPE_CHAR || !::GetCommState(h, &dcb)) {
        ::CloseHandle(h);
        return false;
    }
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;  // with zero totals: return what is queued, at once
    t.WriteTotalTimeoutConstant = kWriteTimeoutMs;
    if (!::SetCommTimeouts(h, &t)) {
        ::CloseHandle(h);
        return false;
    }
    handle_ = h;
    return true;
}

bool WinSerialPort::applyLineSettings() {
    if (handle_ == nullptr) return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Reads the current settings first, so that the fields not set below, such as flow control, go
    // back unchanged.
    if (!::GetCommState(handle_, &dcb)) return false;
    dcb.BaudRate = CBR_38400;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    return ::SetCommState(handle_, &dcb) != 0;
}

std::size_t WinSerialPort::bytesQueued() {
    if (handle_ == nullptr) return 0;
    DWORD errors = 0;
    COMSTAT stat{};
    if (!::ClearCommError(handle_, &errors, &stat)) return 0;
    return stat.cbInQue;
}

std::size_t WinSerialPort::read(uint8_t* buffer, std::size_t n) {
    if (handle_ == nullptr || n == 0) return 0;
    DWORD got = 0;
    // One call moves at most 1048576 bytes, which also keeps n within a DWORD; a larger request
    // gets a short count.
    if (!::ReadFile(handle_, buffer, n > kMaxChunk ? kMaxChunk : static_cast<DWORD>(n), &got, nullptr)) return 0;
    return got;
}

std::size_t WinSerialPort::write(const uint8_t* bytes, std::size_t n) {
    if (handle_ == nullptr) return 0;
    std::size_t done = 0;
    while (done < n) {
        const std::size_t left = n - done;
        DWORD wrote = 0;
        if (!::WriteFile(handle_, bytes + done, left > kMaxChunk ? kMaxChunk : static_cast<DWORD>(left), &wrote,
                         nullptr) ||
            wrote == 0)
            break;  // failed or timed out: a short count
        done += wrote;
    }
    return done;
}

void WinSerialPort::close() {
    if (handle_ == nullptr) return;
    ::CloseHandle(handle_);
    handle_ = nullptr;
}

}  // namespace vx31
