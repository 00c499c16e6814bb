// SPDX-License-Identifier: Apache-2.0
#include "ViewOptions.h"

#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "LoadFile.h"
#include "data/MovingAverage.h"
#include "graph/GraphScale.h"
#include "platform/qt/BundledFonts.h"
#include "usecases/SmoothingWords.h"

namespace vx31::tool {

// Turns the view options of the command line into a screen layout and a loaded record.
// addViewOptions registers callbacks that fill a ViewOptions by reference, so that object must
// outlive the parsing. viewGeometry then computes the layout, which loadForView needs to reset the
// window before it applies the user's own start, end and offset. startGuiLibrary starts Qt, by
// default without a display.
std::string viewOptionsUnits() {
    return "  --screen WxH      screen the window is laid out for, in pixels (W 1..100000, H 1..8192)\n"
           "  --menu-height M   height of the window's menu bar in pixels, 0..1000\n"
           "  --zoom Z          the zoom box: 0..4 for 1/2, 1, 2, 4, 8 times\n" +
           averageOptionHelp(20) +
           "  --start S         first sample shown at the left edge, as a sample index (two samples a second), "
           "0..2419200\n"
           "  --end E           end bound of the shown window, as a sample index, 0..2419200\n"
           "  --show LIST       channels to draw, comma-separated (empty for none)\n"
           "  --offset V        vertical pan in pixels, scales shifted down (negative: up), -1000000..1000000\n";
}

namespace {

// Tallest screen accepted: keeps the picture's memory bounded.
constexpr long kMaxScreenHeight = 8192;

// Splits at the first "x" or "X": "1280x1024" gives 1280 and 1024. The metrics are changed only
// when both numbers are within range.
bool parseScreen(const std::string& s, ScreenMetrics* m) {
    const auto x = s.find_first_of("xX");
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInteger(s.substr(0, x), 1, 100000, &w) ||
        !parseInteger(s.substr(x + 1), 1, kMaxScreenHeight, &h))
        return false;
    m->screenWidth = static_cast<int>(w);
    m->screenHeight = static_cast<int>(h);
    return true;
}

// Clears all four flags first, so that the list replaces the default channels instead of adding to
// them.
bool parseShow(const std::string& s, GraphView* v) {
    v->showOxHb = v->showDxHb = v->showToHb = v->showRso2 = 0;
    size_t pos = 0;
    // With <= an empty text still gets one round, and so does the end after a trailing comma:
    // "oxHb," yields an empty second name and is refused, as the whole text is not empty.
    while (pos <= s.size()) {
        // Without a further comma find gives npos, the largest value, and min turns it into the
        // end of the text.
        const size_t comma = std::min(s.find(',', pos), s.size());
        const std::string name = s.substr(pos, comma - pos);
        if (name == "oxHb")
            v->showOxHb = 1;
        else if (name == "dxHb")
            v->showDxHb = 1;
        else if (name == "toHb")
            v->showToHb = 1;
        else if (name == "rSO2")
            v->showRso2 = 1;
        else if (!(name.empty() && s.empty()))  // "--show ''" shows no channel
            return false;
        pos = comma + 1;
    }
    return true;
}

}  // namespace

void addViewOptions(CLI::App& app, ViewOptions& o) {
    addChecked(app, "--screen", "WxH (W 1..100000, H 1..8192)",
               [&o](const std::string& text) { return parseScreen(text, &o.screen); });
    addInteger(app, "--menu-height", 0, 1000, [&o](long long v) { o.screen.menuHeight = static_cast<int>(v); });
    addInteger(app, "--zoom", 0, kZoomLevels - 1,
               [&o](long long v) { o.selection.zoomSelection = static_cast<int>(v); });
    // The selection counts from 0: an n of 1 is stored as 0.
    addAverage(app, [&o](Smoothing s) { o.selection.averageSelection = s.n() - 1; });
    // haveStart tells a given 0 from an option left out; the same goes for --end and --offset.
    addInteger(app, "--start", 0, MeasurementRecord::kMaxSampleCount, [&o](long long v) {
        o.start = v;
        o.haveStart = true;
    });
    addInteger(app, "--end", 0, MeasurementRecord::kMaxSampleCount, [&o](long long v) {
        o.end = v;
        o.haveEnd = true;
    });
    addChecked(app, "--show", "a comma-separated list of oxHb, dxHb, toHb, rSO2",
               [&o](const std::string& text) { return parseShow(text, &o.view); });
    addInteger(app, "--offset", -1000000, 1000000, [&o](long long v) {
        o.offset = v;
        o.haveOffset = true;
    });
}

bool viewGeometry(ViewOptions& o, GraphGeometry* g) {
    // Written back, so that the message below and the caller see the screen the geometry was
    // computed from.
    o.screen = clampScreenMetrics(o.screen);
    *g = computeGraphGeometry(o.screen);
    if (g->plotHeight < 1 || g->graphWidth < 1) {
        std::fprintf(stderr, "nirs-vx31-tool: the screen %dx%d leaves no room for the plot\n", o.screen.screenWidth,
                     o.screen.screenHeight);
        return false;
    }
    return true;
}

std::unique_ptr<QGuiApplication> startGuiLibrary() {
    // Must come before the application is made, since Qt chooses its platform plugin then. A value
    // the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QGuiApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char arg0[] = "nirs-vx31-tool";
    static char* argv[] = {arg0, nullptr};
    // Null here means that an application exists already and the caller has nothing to own.
    if (QGuiApplication::instance()) return nullptr;
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // Qt's font database needs the application, so the fonts follow it.
    loadBundledFonts();
    return app;
}

bool loadForView(MeasurementRecord& record, SystemServices& services, const std::u16string& path, ViewOptions& o,
                 const GraphGeometry& g) {
    if (!loadOrReport(record, services, path, LoadPurpose::Convert)) return false;
    // Sets the window from the length of the recording, so the user's values have to come after it
    // or they would be overwritten.
    resetWindowAfterLoad(o.view, record.durationHalfSeconds, g.samplesPerWidth);
    applyMovingAverage(record, o.selection.averageLength());
    // The ranges checked in addViewOptions, at most 2419200 and a million either way for the
    // offset, fit into 32 bits.
    if (o.haveStart) o.view.windowStart = static_cast<int32_t>(o.start);
    if (o.haveEnd) o.view.windowEnd = static_cast<int32_t>(o.end);
    if (o.haveOffset) o.view.verticalOffset = static_cast<int32_t>(o.offset);
    return true;
}

}  // namespace vx31::tool
