// SPDX-License-Identifier: Apache-2.0
#pragma once
// The values under a resting pointer, as text for a tooltip: the sample's
// time of day and elapsed time and each shown channel's value as the graph
// draws it. The picture itself stays untouched; the window shows the text
// beside the pointer.

#include <optional>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "markers/Marker.h"
#include "platform/Message.h"

namespace vx31 {

// Text for the pointer at (x, y) in graph coordinates, or nullopt when it is
// not over a drawn sample of the plot. Lines (in the source wording; the
// window passes its language as `words`): "時刻 hh:mm:ss" (hours not
// wrapped, as on the axis; MessageId::ReadoutTime), "経過 hh:mm:ss"
// (ReadoutElapsed), then one line per shown channel in legend order with the
// value (smoothed when the moving average is above 1) in the number format
// of its axis labels; "データなし" (ReadoutNoData) for a break sample or a
// value the graph leaves out. After the elapsed time, one line "マーカー
// LABEL" (ReadoutMarker) for each of `markersUnder`, the user's markers the
// caller found under the pointer (usecases/MarkerPick.h, the rule the
// context menu picks by): "マーカー LABEL（統計から除外）"
// (ReadoutExcludedMarker) for an excluded one.
std::optional<std::u16string> pointerReadout(const MeasurementRecord& r, const GraphView& v, const GraphGeometry& g,
                                             const ViewSelection& selection, int x, int y,
                                             const std::vector<Marker>& markersUnder = {},
                                             MessageWording words = sourceWords);

}  // namespace vx31
