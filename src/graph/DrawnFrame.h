// SPDX-License-Identifier: Apache-2.0
#pragma once
// What one screen drawing drew, returned by it rather than written into the
// view: the pointer handling finds the legend entries here, the window's
// redraw timers read the time stamps, and the samples the frame covered say
// what the user saw.

#include <array>
#include <cstdint>

#include "graph/GraphView.h"
#include "graph/ViewUpdate.h"

namespace vx31 {

struct DrawnFrame {
    // Click areas of the legend entries oxHb, dxHb, toHb, rSO2; all empty
    // before the first drawing, so that no press hits a legend not yet seen.
    std::array<Box, 4> legendBoxes{};
    // The vertical offset and the range of samples the frame showed.
    ViewUpdate shown;
    // The clock at the drawing's start and end (0 when drawn without one).
    uint32_t startTime = 0;
    uint32_t endTime = 0;
};

}  // namespace vx31
