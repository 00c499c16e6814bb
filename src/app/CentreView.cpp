// SPDX-License-Identifier: Apache-2.0
#include "app/CentreView.h"

#include <algorithm>

#include "app/ViewerState.h"
#include "graph/GraphScale.h"
#include "graph/Navigation.h"

namespace vx31 {

// Centres the view on a sample by widening it to at least one screen width and then panning; an
// empty record changes nothing.
void centreViewOn(ViewerState& state, int32_t sample) {
    const MeasurementRecord& r = state.record;
    if (r.sampleCount <= 0) return;
    const VisibleRange range = visibleRange(state.view.windowStart, state.view.windowEnd, r.sampleCount);
    const int32_t span = std::max(range.span, state.layout.graph.samplesPerWidth);
    state.view.windowEnd = state.view.windowStart + span;
    // Sample 5000 with a span of 1000 gives 4500.
    panWindowInSamples(state.view, sample - span / 2, r.sampleCount, state.layout.graph.samplesPerWidth);
}

}  // namespace vx31
