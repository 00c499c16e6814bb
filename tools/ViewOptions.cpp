#include "ViewOptions.h"

#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "LoadFile.h"
#include "data/MovingAverage.h"
#include "graph/GraphScale.h"

namespace vx31::tool {
namespace {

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

}  // namespace

bool parseFileAndViewOptions(const std::vector<std::string>& args, ViewOptions& o, std::string& in, std::string& out,
                             const std::function<bool(const std::vector<std::string>&, size_t&)>& extra) {
    for (size_t k = 0; k < args.size(); ++k) {
        const OptionParse p = parseViewOption(args, k, o);
        if (p == OptionParse::Consumed) {
            ++k;
            continue;
        }
        if (p == OptionParse::Bad) return false;
        if (extra && extra(args, k)) continue;
        if (!o.error.empty()) return false;
        const std::string& a = args[k];
        if (!a.empty() && a[0] != '-' && (in.empty() || out.empty())) {
            (in.empty() ? in : out) = a;
            continue;
        }
        o.error = !a.empty() && a[0] == '-' ? "unknown option " + a : "unexpected argument " + a;
        return false;
    }
    return !in.empty() && !out.empty();
}

OptionParse parseViewOption(const std::vector<std::string>& args, size_t k, ViewOptions& o) {
    const std::string& a = args[k];
    struct Spec {
        const char* name;
        const char* accepts;
    };
    static const Spec kSpecs[] = {{"--screen", "WxH (W 1..100000, H 1..8192)"},
                                  {"--menu-height", "0..1000"},
                                  {"--zoom", "0..4"},
                                  {"--start", "0..2419200"},
                                  {"--end", "0..2419200"},
                                  {"--show", "a comma-separated list of oxHb, dxHb, toHb, rSO2"},
                                  {"--offset", "-1000000..1000000"},
                                  {"--average", "1..30"}};
    const auto spec = std::find_if(std::begin(kSpecs), std::end(kSpecs), [&](const Spec& s) { return a == s.name; });
    if (spec == std::end(kSpecs)) return OptionParse::NotAViewOption;
    if (k + 1 >= args.size()) {
        o.error = a + " needs a value: " + spec->accepts;
        return OptionParse::Bad;
    }
    const std::string& value = args[k + 1];
    long v = 0;
    bool ok = true;
    if (a == "--screen") {
        ok = parseScreen(value, &o.screen);
    } else if (a == "--menu-height") {
        ok = parseLong(value, 0, 1000, &v);
        o.screen.menuHeight = static_cast<int>(v);
    } else if (a == "--zoom") {
        ok = parseLong(value, 0, kZoomLevels - 1, &v);
        o.selection.zoomSelection = static_cast<int>(v);
    } else if (a == "--average") {
        int n = 0;
        ok = parseAverageLength(value, &n);
        o.selection.averageSelection = n - 1;
    } else if (a == "--start") {
        ok = parseLong(value, 0, MeasurementRecord::kMaxSampleCount, &o.start);
        o.haveStart = true;
    } else if (a == "--end") {
        ok = parseLong(value, 0, MeasurementRecord::kMaxSampleCount, &o.end);
        o.haveEnd = true;
    } else if (a == "--show") {
        ok = parseShow(value, &o.view);
    } else if (a == "--offset") {
        ok = parseLong(value, -1000000, 1000000, &o.offset);
        o.haveOffset = true;
    }
    if (!ok) {
        o.error = a + " must be " + spec->accepts;
        return OptionParse::Bad;
    }
    return OptionParse::Consumed;
}

bool viewGeometry(ViewOptions& o, GraphGeometry* g) {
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "nirs-vx31-tool";
    static char* argv[] = {arg0, nullptr};
    if (QGuiApplication::instance()) return nullptr;
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool loadForView(MeasurementRecord& record, SystemServices& services, const std::u16string& path, ViewOptions& o,
                 const GraphGeometry& g) {
    if (!loadOrReport(record, services, path)) return false;
    resetWindowAfterLoad(o.view, record.durationHalfSeconds, g.samplesPerWidth);
    applyMovingAverage(record, o.selection.averageLength());
    if (o.haveStart) o.view.windowStart = static_cast<int32_t>(o.start);
    if (o.haveEnd) o.view.windowEnd = static_cast<int32_t>(o.end);
    if (o.haveOffset) o.view.verticalOffset = static_cast<int32_t>(o.offset);
    return true;
}

}  // namespace vx31::tool
