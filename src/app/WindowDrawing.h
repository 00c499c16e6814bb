// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window's drawing resources and the two drawings made with them: the
// graph's back buffer, copied to the graph control in one block, and the
// recoloured logo pictures, scaled into their controls. The back buffer is
// made at the graph control's device pixel ratio and made again when the
// window reaches a screen of another ratio.

#include <memory>

#include "app/ViewerState.h"
#include "graph/DrawnFrame.h"
#include "graph/ViewUpdate.h"
#include "output/Printing.h"
#include "platform/Clock.h"

class QColor;

namespace vx31 {

class QtSurface;
struct DialogControls;

// What the printed page draws of the window's state: the same record, view,
// selection and markers as the screen, and a drag still under way.
PrintContext printContextOf(const ViewerState& state);

class WindowDrawing {
public:
    explicit WindowDrawing(const DialogControls& ui) : ui_(ui) {}
    ~WindowDrawing();

    // The graph's back buffer and the logos recoloured to the window's face.
    void create(const WindowLayout& layout, const QColor& face);
    bool created() const { return graphSurface_ != nullptr; }

    // Draws the frame of the view as `state` holds it (after its update)
    // and returns what was drawn; nothing before create().
    std::optional<DrawnFrame> drawGraph(const ViewerState& state, const ViewUpdate& frame, Clock& clock);
    void paintLogos(const WindowLayout& layout);
    QtSurface* graphSurface() const { return graphSurface_.get(); }

private:
    void makeGraphSurface(const GraphGeometry& g);

    const DialogControls& ui_;
    std::unique_ptr<QtSurface> graphSurface_;
    std::unique_ptr<QtSurface> makerLogoSurface_;
    std::unique_ptr<QtSurface> productLogoSurface_;
};

}  // namespace vx31
