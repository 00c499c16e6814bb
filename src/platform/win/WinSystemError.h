// SPDX-License-Identifier: Apache-2.0
#pragma once
// Win32 error codes in the terms the rest of the viewer uses: the errno
// value the portable callers compare with (EEXIST, ENOSPC, ...), so that a
// message names a cause the same way on every system.

#include <cstdint>

namespace vx31 {

// The errno value for a GetLastError() code; EIO for one without a match.
int errnoFromWin32(uint32_t code);

}  // namespace vx31
