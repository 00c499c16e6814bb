// SPDX-License-Identifier: Apache-2.0
// The millisecond clock on Windows: the multimedia timer's count, the clock
// the device link and the redraw timing were made with. It wraps after 49.7
// days like every clock behind this interface.

#include <windows.h>
// timeapi.h needs windows.h first.
#include <timeapi.h>

#include "platform/Clock.h"

namespace vx31 {

uint32_t SystemClock::milliseconds() { return static_cast<uint32_t>(::timeGetTime()); }

}  // namespace vx31
