// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one drawing plan of the graph, for the screen and the printed page
// alike: background, titles, legend, date line, the user's marker bands,
// restart markers, value grid and labels, time axis, the user's marker
// lines, traces, restart labels, the user's marker labels, frame and the
// page's file line, in this order. Everything is computed in screen pixels
// by the scaling rules; the medium (graph/DrawingMedium.h) says how it comes
// out. The plan draws from a view its update has already advanced and
// changes nothing but the surface.

#include <optional>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/DrawingMedium.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "graph/PolylineBuffer.h"
#include "graph/ViewUpdate.h"
#include "markers/Marker.h"
#include "platform/DrawingSurface.h"
#include "platform/Message.h"

namespace vx31 {

// What one drawing shows.
struct GraphPicture {
    const MeasurementRecord& record;
    const GraphView& view;  // the channel switches
    const GraphGeometry& geometry;
    ViewSelection selection;
    ViewUpdate frame;                      // what the view update decided
    std::optional<std::u16string> footer;  // a line below the plot (the page's file name)
    PolylineBuffer* points = nullptr;      // null: the shared polylineBuffer()
    bool aggregateColumns = true;          // reduce each column of a run (same pixels, fewer points)
    // The user's markers (null or empty: none, and the drawing is the same
    // call for call as without them): interval bands under the grid, point
    // lines under the traces, labels over them below the time labels.
    const std::vector<Marker>* markers = nullptr;
    // The words of the drawn texts (the date line); the window passes its
    // language, the tool's pictures and pages keep the source wording.
    MessageWording words = sourceWords;
};

void drawGraph(DrawingSurface& surface, const DrawingMedium& medium, const GraphPicture& picture);

// Samples actually present: the count, but never beyond the arrays (a record
// whose count and arrays disagree must not make the drawing read past them).
int32_t usableSampleCount(const MeasurementRecord& r);

// The legend switch of an entry at (x, y) for legend unit L: the square
// covering the label's two spaces.
Box legendSwitchBox(int x, int y, int legendUnit);

}  // namespace vx31
