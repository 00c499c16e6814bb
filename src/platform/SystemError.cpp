// SPDX-License-Identifier: Apache-2.0
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace vx31 {

namespace {

// strerror_r comes in two shapes; either gives the text.
[[maybe_unused]] const char* pick(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
[[maybe_unused]] const char* pick(const char* result, const char*) { return result; }

}  // namespace

std::string systemErrorText(int error) {
    if (error == 0) error = EIO;
    char buffer[256] = {};
    const char* text = pick(strerror_r(error, buffer, sizeof buffer), buffer);
    return text != nullptr && *text != '\0' ? std::string(text) : "error " + std::to_string(error);
}

}  // namespace vx31
