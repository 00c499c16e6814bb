// SPDX-License-Identifier: Apache-2.0
#pragma once
// The view options shared by the commands that draw a measurement the way
// the viewer shows it (render, print): the screen the window is laid out
// for, the zoom and moving-average boxes, the time window, the channels and
// the vertical pan; and the viewer's load sequence that goes with them.

#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"

namespace CLI {
class App;
}

namespace vx31 {
class SystemServices;
}

namespace vx31::tool {

inline constexpr const char* kViewOptionsUsage =
    "[--screen WxH] [--menu-height M] [--zoom 0..4] [--average N] [--start S] [--end E] "
    "[--show oxHb,dxHb,toHb,rSO2] [--offset V]";
inline constexpr const char* kViewOptionsDefaults =
    "defaults: --screen 1280x960 --menu-height 20 --zoom 1 --average 1 --show toHb,rSO2";
// What the values mean, for the usage text of each command.
std::string viewOptionsUnits();

struct ViewOptions {
    ScreenMetrics screen;
    GraphView view;
    ViewSelection selection;
    bool haveStart = false, haveEnd = false, haveOffset = false;
    long long start = 0, end = 0, offset = 0;
    int average = 1;
};

// Defines the view options on `app`, their values going into `o`.
void addViewOptions(CLI::App& app, ViewOptions& o);

// Clamps the screen and lays out the graph. False (after a message) when the
// screen leaves no room for the plot.
bool viewGeometry(ViewOptions& o, GraphGeometry* g);

// Fonts and pictures need the GUI library; no window is ever shown.
std::unique_ptr<QGuiApplication> startGuiLibrary();

// The viewer's load sequence: read, window back to the start, smoothing,
// then the window and pan of the options. Reports a failure on stderr.
bool loadForView(MeasurementRecord& record, SystemServices& services, const std::u16string& path, ViewOptions& o,
                 const GraphGeometry& g);

}  // namespace vx31::tool
