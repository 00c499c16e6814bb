// SPDX-License-Identifier: Apache-2.0
#pragma once
// Moving through a measurement with the pointer and two modifier keys: a
// drag pans the time window (or, when magnified, the value axes), Shift
// stretches the window, Ctrl pans vertically only, a legend click toggles a
// channel. Part of every drag is applied by the view update before each
// drawing (the DragApplication hook), so each redraw during a drag also
// moves the view.

#include <array>
#include <cstdint>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "graph/ViewUpdate.h"

namespace vx31 {

struct DragState {
    int32_t dragActive = 0;
    int32_t anchorX = 0, anchorY = 0;      // where the drag was last applied
    int32_t pointerX = 0, pointerY = 0;    // latest position inside the plot
    int32_t lastMoveX = 0, lastMoveY = 0;  // position at the previous move
    int32_t verticalArmed = 0;
    int32_t stretchMode = 0;
    int32_t verticalMode = 0;
};

// A move counts as vertical when its vertical distance exceeds ten times
// its horizontal one.
constexpr int kDominance = 10;

enum class ModifierKey { Shift, Ctrl, Other };

// Everything one pointer or key event reads and changes.
struct NavigationContext {
    GraphView& view;
    DragState& drag;
    const GraphGeometry& geometry;
    const MeasurementRecord& record;
    ZoomLevel zoom;
    // The legend entries' click areas of the last drawing (DrawnFrame).
    std::array<Box, 4> legend{};
};

// Press at (x, y) in graph coordinates. Returns true when the graph must be
// redrawn (a channel switch flipped).
bool navigationPress(const NavigationContext& c, int x, int y);
// Move while dragging. Returns true when the graph must be redrawn.
bool navigationMove(const NavigationContext& c, int x, int y);
// Release. Returns true when the graph must be redrawn.
bool navigationRelease(const NavigationContext& c);
void navigationKeyDown(const NavigationContext& c, ModifierKey key);
void navigationKeyUp(const NavigationContext& c);

// The drag height E = graphHeight - legendUnit - 41 (= plotHeight + 10).
int dragHeight(const GraphGeometry& g);

// Moves the window to start at sample s keeping its length, clamped by the
// header's duration: the clamp of the pointer handlers.
void panWindowTo(GraphView& v, int32_t s, int32_t durationHalfSeconds);
// The same clamped by the samples themselves, as every drawing applies a
// drag: the window ends before the last sample and is at least
// samplesPerWidth long. The header's duration wraps at 24 hours, so only
// this clamp reaches every sample of a longer measurement.
void panWindowInSamples(GraphView& v, int32_t s, int32_t sampleCount, int samplesPerWidth);

// Where a press starts a drag: the plot's horizontal extent, from the plot's
// top to 10 pixels above the graph area's bottom.
bool insidePlot(const GraphGeometry& g, int x, int y);

// The view update of every drawing, applying a drag in progress.
class DragApplication : public ViewUpdateHook {
public:
    explicit DragApplication(DragState& drag) : drag_(drag) {}
    ViewUpdate update(GraphView& view, const GraphGeometry& g, const ZoomLevel& zoom, float pixelsPerSample,
                      int32_t sampleCount) override;

private:
    DragState& drag_;
};

}  // namespace vx31
