// nirs-vx31-tool render FILE OUT.png [options]: the graph area exactly as the
// viewer draws it for a given screen, written as a PNG.

#include <QGuiApplication>
#include <QImage>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Command.h"
#include "LoadFile.h"
#include "data/MovingAverage.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "platform/qt/QtSurface.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool render FILE OUT.png [--screen WxH] [--menu-height M] [--zoom 0..4] [--average N]\n"
    "                             [--start S] [--end E] [--show oxHb,dxHb,toHb,rSO2] [--offset V]\n"
    "       defaults: --screen 1280x960 --menu-height 20 --zoom 1 --average 1 --show toHb,rSO2\n";

// Tallest screen accepted: keeps the picture's memory bounded.
constexpr long kMaxScreenHeight = 8192;

bool parseLong(const std::string& s, long lo, long hi, long* v) {
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    errno = 0;
    const long x = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || x < lo || x > hi) return false;
    *v = x;
    return true;
}

bool parseScreen(const std::string& s, ScreenMetrics* m) {
    const auto x = s.find_first_of("xX");
    long w = 0, h = 0;
    if (x == std::string::npos || !parseLong(s.substr(0, x), 1, 100000, &w) ||
        !parseLong(s.substr(x + 1), 1, kMaxScreenHeight, &h))
        return false;
    m->screenWidth = static_cast<int>(w);
    m->screenHeight = static_cast<int>(h);
    return true;
}

bool parseShow(const std::string& s, GraphView* v) {
    v->showOxHb = v->showDxHb = v->showToHb = v->showRso2 = 0;
    size_t pos = 0;
    while (pos <= s.size()) {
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

int runRender(const std::vector<std::string>& args) {
    ScreenMetrics screen;
    GraphView view;
    ViewSelection selection;
    std::string in, out;
    bool haveStart = false, haveEnd = false, haveOffset = false;
    long start = 0, end = 0, offset = 0;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        const bool hasValue = k + 1 < args.size();
        const std::string value = hasValue ? args[k + 1] : std::string();
        long v = 0;
        bool ok = true;
        if (a == "--screen" && hasValue) {
            ok = parseScreen(value, &screen);
        } else if (a == "--menu-height" && hasValue) {
            ok = parseLong(value, 0, 1000, &v);
            screen.menuHeight = static_cast<int>(v);
        } else if (a == "--zoom" && hasValue) {
            ok = parseLong(value, 0, kZoomLevels - 1, &v);
            selection.zoomSelection = static_cast<int>(v);
        } else if (a == "--average" && hasValue) {
            int n = 0;
            ok = parseAverageLength(value, &n);
            selection.averageSelection = n - 1;
        } else if (a == "--start" && hasValue) {
            ok = parseLong(value, 0, MeasurementRecord::kMaxSampleCount, &start);
            haveStart = true;
        } else if (a == "--end" && hasValue) {
            ok = parseLong(value, 0, MeasurementRecord::kMaxSampleCount, &end);
            haveEnd = true;
        } else if (a == "--show" && hasValue) {
            ok = parseShow(value, &view);
        } else if (a == "--offset" && hasValue) {
            ok = parseLong(value, -1000000, 1000000, &offset);
            haveOffset = true;
        } else if (!a.empty() && a[0] != '-' && (in.empty() || out.empty())) {
            (in.empty() ? in : out) = a;
            continue;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fputs(kUsage, stderr);
            return kExitUsage;
        }
        ++k;
    }
    if (in.empty() || out.empty()) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    screen = clampScreenMetrics(screen);
    const GraphGeometry geometry = computeGraphGeometry(screen);
    if (geometry.plotHeight < 1 || geometry.graphWidth < 1) {
        std::fprintf(stderr, "nirs-vx31-tool: the screen %dx%d leaves no room for the plot\n", screen.screenWidth,
                     screen.screenHeight);
        return kExitUsage;
    }

    // Fonts and images need the GUI library; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "nirs-vx31-tool";
    static char* argv[] = {arg0, nullptr};
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);

    // The viewer's load sequence: read, window back to the start, smoothing.
    ConsoleServices services;
    MeasurementRecord record;
    record.initialise();
    std::string error;
    const std::u16string path = fromUtf8(in);
    if (!loadMeasurementFile(record, services, path, &error)) {
        reportFileError(path, error);
        return kExitFile;
    }
    resetWindowAfterLoad(view, record.durationHalfSeconds, geometry.samplesPerWidth);
    applyMovingAverage(record, selection.averageLength());

    if (haveStart) view.windowStart = static_cast<int32_t>(start);
    if (haveEnd) view.windowEnd = static_cast<int32_t>(end);
    if (haveOffset) view.verticalOffset = static_cast<int32_t>(offset);

    QtSurface surface(geometry.graphWidth, geometry.graphHeight);
    clearGraphSurface(surface);
    renderGraph(GraphRenderContext{surface, nullptr, record, view, geometry, selection});
    if (!surface.image().save(QString::fromStdString(out), "PNG")) {
        reportFileError(fromUtf8(out), "cannot be written");
        return kExitFile;
    }
    return kExitOk;
}

const Registrar registrar({"render",
                           "render FILE OUT.png [--screen WxH] [--menu-height M] [--zoom 0..4] [--average N] "
                           "[--start S] [--end E] [--show oxHb,dxHb,toHb,rSO2] [--offset V]   graph as PNG",
                           runRender});

}  // namespace
}  // namespace vx31::tool
