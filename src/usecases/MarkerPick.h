// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which of the user's markers lies under the pointer: one rule for the
// pointer's read-out (all of them, named) and the plot's context menu (the
// one it edits or deletes).

#include <cstddef>
#include <optional>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "graph/MarkerColumns.h"
#include "markers/Marker.h"

namespace vx31 {

// How close (pixels) the pointer must be to a marker's line.
inline constexpr int kMarkerPickPixels = 4;

struct MarkersUnderPointer {
    // Every marker under the pointer, in the list's order: a point or an
    // interval edge whose line is at most kMarkerPickPixels away, or an
    // interval whose band holds the pointer.
    std::vector<size_t> under;
    // The one a click picks among them: the nearest line, else the
    // narrowest band (an interval inside a longer one stays reachable).
    std::optional<size_t> picked;
};

// The rule on the markers' columns (markerColumnsNear).
MarkersUnderPointer markersUnderPointer(const std::vector<Marker>& markers, const std::vector<MarkerColumns>& columns,
                                        int x);
// The markers under the pointer at graph x on the plot as drawn.
MarkersUnderPointer markersUnderPointer(const MeasurementRecord& r, const GraphView& v, const GraphGeometry& g,
                                        const std::vector<Marker>& markers, int x);

}  // namespace vx31
