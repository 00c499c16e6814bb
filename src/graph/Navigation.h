#pragma once
// Moving through a measurement with the pointer and two modifier keys: a
// drag pans the time window (or, when magnified, the value axes), Shift
// stretches the window, Ctrl pans vertically only, a legend click toggles a
// channel. Part of every drag is applied inside the drawing itself (the
// DragApplication hook), so each redraw during a drag also moves the view.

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
