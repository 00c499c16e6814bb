// SPDX-License-Identifier: Apache-2.0
#pragma once
// Moving the plot so that a sample is in the middle of the view, keeping
// the view's length (at least one screen width of samples): what the marker
// list's and the statistics window's double-clicks ask for.

#include <cstdint>

namespace vx31 {

struct ViewerState;

// Centres the view of `state` on sample `sample`, clamped as a drag is.
void centreViewOn(ViewerState& state, int32_t sample);

}  // namespace vx31
