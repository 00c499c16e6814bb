// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the user's markers stand on the plot near the pointer, as plot
// columns: the geometry of the rule that tells which marker lies under the
// pointer (usecases/MarkerPick.h), which the read-out and the context menu
// share. Markers fall on the samples as the drawing puts them
// (placeMarkers).

#include <climits>
#include <cstddef>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "markers/Marker.h"

namespace vx31 {

// A marker's line (from) and an interval's end line (to; `from` for a
// point), in graph x. kBeyondColumn: past every column within reach.
inline constexpr int kBeyondColumn = INT_MAX / 2;
struct MarkerColumns {
    size_t marker = 0;  // index into the markers given
    int from = 0;
    int to = 0;
};

// The columns of the markers that start at or before x + `reach` (graph
// coordinates), in the order given; empty when the pointer is over no
// drawn sample.
std::vector<MarkerColumns> markerColumnsNear(const MeasurementRecord& r, const GraphView& v, const GraphGeometry& g,
                                             const std::vector<Marker>& markers, int x, int reach);

}  // namespace vx31
