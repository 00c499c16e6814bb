// SPDX-License-Identifier: Apache-2.0
#pragma once
// The single-instance records of the viewer, owned by the main dialog and
// passed by reference to the commands and the window's controllers: the
// measurement in memory, the list and its selection, the view, the drag and
// what the last drawing drew. The controls show this state; they do not
// keep their own.

#include <array>
#include <string>

#include "analysis/AnalysisSettings.h"
#include "data/MeasurementRecord.h"
#include "device/CloseRequest.h"
#include "graph/DrawnFrame.h"
#include "graph/GraphView.h"
#include "graph/Navigation.h"
#include "graph/PointerNavigation.h"
#include "graph/ScreenMetrics.h"
#include "graph/WindowLayout.h"
#include "library/MeasurementList.h"
#include "markers/MarkerSession.h"

namespace vx31 {

struct ViewerState {
    MeasurementRecord record;
    // The measurements and the selected one, which the list box shows.
    MeasurementList list;
    ScreenMetrics screen;
    // Positions and sizes computed once from the screen; the graph geometry.
    WindowLayout layout;
    // What the graph shows (time window, vertical pan, channel switches).
    GraphView view;
    // The zoom and moving-average choices (item indexes of their boxes),
    // recorded by the boxes' handlers and read by drawing, printing, loading
    // and export.
    ViewSelection selection;
    // The statistics window's settings (levels, shortest event, bridge,
    // baseline interval; the smoothing is the selection's), read from the
    // settings file at start and kept there as they change; the folder
    // table is made with them, whether the window was opened or not.
    AnalysisSettings analysis;
    // The pointer drag in progress and the modifier-key modes.
    DragState drag;
    // Wheel angle not yet amounting to a notch.
    WheelState wheel;
    // Working directory from which every data path is built.
    std::u16string workingDirectory;
    // ".VMR": the extension looked for on removable drives.
    std::u16string measurementExtension = u".VMR";
    std::array<std::u16string, 256> comPortNames;
    // The markers of the measurement shown, as edited (saved on every
    // change) and undone; markersToDraw hands them to the drawing.
    MarkerSession markers;
    // What the last screen drawing drew: the legend's click areas for the
    // pointer, its time stamps for the redraw timers.
    DrawnFrame drawn;
    // The pointer is on the window's frame (redraws follow it).
    bool nonClientActive = false;
    // Set by the close box and Cancel; ends a device wait in progress.
    CloseRequest closing;
};

// The markers the graph draws over the measurement shown (none without).
inline const std::vector<Marker>& markersToDraw(const ViewerState& state) { return state.markers.markers(); }

}  // namespace vx31
