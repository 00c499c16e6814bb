// SPDX-License-Identifier: Apache-2.0
#include "platform/win/WinSystemError.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/SystemError.h"

namespace vx31 {

// Brings Win32 failures down to errno values and puts errno values into words. errnoFromWin32
// folds several codes into one value, so a caller can no longer tell a missing file from a
// malformed name: both are ENOENT. systemErrorText takes the errno value, not the Win32 code, so a
// GetLastError() code has to go through errnoFromWin32 first.
int errnoFromWin32(uint32_t code) {
    switch (code) {
        case ERROR_SUCCESS:
            return 0;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
            return EBUSY;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return ENOSYS;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
            return ENODEV;
        default:
            return EIO;
    }
}

// The C run-time's texts, which are the same words the POSIX build shows
// ("No space left on device").
std::string systemErrorText(int error) {
    // The run-time's text for 0 says that nothing failed, so 0 is worded as EIO.
    if (error == 0) error = EIO;
    char buffer[256] = {};
    // If the call fails or leaves the buffer empty, the number stands in for the text, as in
    // "error 28".
    if (strerror_s(buffer, sizeof buffer, error) == 0 && buffer[0] != '\0') return buffer;
    return "error " + std::to_string(error);
}

}  // namespace vx31
