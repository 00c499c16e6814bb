#pragma once
// The view options shared by the commands that draw a measurement the way
// the viewer shows it (render, print): the screen the window is laid out
// for, the zoom and moving-average boxes, the time window, the channels and
// the vertical pan; and the viewer's load sequence that goes with them.

#include <QGuiApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"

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
inline constexpr const char* kViewOptionsUnits =
    "  --screen WxH      screen the window is laid out for, in pixels (W 1..100000, H 1..8192)\n"
    "  --menu-height M   height of the window's menu bar in pixels, 0..1000\n"
    "  --zoom Z          the zoom box: 0..4 for 1/2, 1, 2, 4, 8 times\n"
    "  --average N       moving-average half-width in samples, 1..30\n"
    "  --start S         first sample shown at the left edge, as a sample index (two samples a second), 0..2419200\n"
    "  --end E           end bound of the shown window, as a sample index, 0..2419200\n"
    "  --show LIST       channels to draw, comma-separated (empty for none)\n"
    "  --offset V        vertical pan in pixels, scales shifted down (negative: up), -1000000..1000000\n";

struct ViewOptions {
    ScreenMetrics screen;
    GraphView view;
    ViewSelection selection;
    bool haveStart = false, haveEnd = false, haveOffset = false;
    long start = 0, end = 0, offset = 0;
    // Set when an option's value is bad: names the option and what it
    // accepts ("--zoom must be 0..4").
    std::string error;
};

enum class OptionParse { NotAViewOption, Consumed, Bad };

// Looks at args[k]; a view option takes args[k + 1] as its value.
OptionParse parseViewOption(const std::vector<std::string>& args, size_t k, ViewOptions& o);

// Parses "FILE OUT" with the view options in any order. `extra` may take a
// command's own option at args[k] (advancing k past its value) and returns
// whether it did. False on anything else or a missing FILE or OUT.
bool parseFileAndViewOptions(const std::vector<std::string>& args, ViewOptions& o, std::string& in, std::string& out,
                             const std::function<bool(const std::vector<std::string>&, size_t&)>& extra = {});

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
