#include "output/Printing.h"

#include <algorithm>
#include <array>

#include "graph/DrawingResources.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "graph/MeasurementDateLine.h"
#include "graph/TimeWalk.h"
#include "library/MeasurementList.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

int trunc(double v) { return static_cast<int>(v); }

// Samples actually present: never beyond the arrays, whatever the count says.
int32_t usableSampleCount(const MeasurementRecord& r) {
    size_t n = r.sampleCount > 0 ? static_cast<size_t>(r.sampleCount) : 0;
    for (size_t s : {r.sampleTime.size(), r.rawRso2.size(), r.rawOxHb.size(), r.rawDxHb.size(), r.rawToHb.size(),
                     r.smoothRso2.size(), r.smoothOxHb.size(), r.smoothDxHb.size(), r.smoothToHb.size()})
        n = std::min(n, s);
    return static_cast<int32_t>(n);
}

// Restart label rows on paper: the lowest row whose previous label lies far
// enough to the left; when none has room, the rows after the last such
// fallback, cycling through the first six only.
class PaperRestartRows {
public:
    explicit PaperRestartRows(int textUnit) : distance_(9 * textUnit + 22) { slot_.fill(-9 * textUnit - 12); }
    int place(int x) {
        for (size_t r = 0; r < slot_.size(); ++r) {
            if (x > slot_[r] + distance_) {
                slot_[r] = x;
                return static_cast<int>(r);
            }
        }
        fallback_ = (fallback_ + 1) % 6;
        slot_[static_cast<size_t>(fallback_)] = x;
        return fallback_;
    }

private:
    std::array<int, 8> slot_{};
    int distance_;
    int fallback_ = 0;
};

// Decimals of an index label ("%2.3f" ... "%2.6f") -> its width in lines.
double indexLabelFactor(const std::u16string& label) {
    const auto dot = label.find(u'.');
    const size_t decimals = dot == std::u16string::npos ? 3 : label.size() - dot - 1;
    switch (decimals) {
        case 4:
            return 3.6;
        case 5:
            return 4.1;
        case 6:
            return 4.6;
        default:
            return 3.1;
    }
}

// Whether sample i has data on paper: rSO2 when its raw value is above 0
// (finer than the screen's 0.01), the others when the drawn value is not
// negative, the window's first sample included.
bool hasDataOnPaper(const MeasurementRecord& r, Channel c, int averageLength, int32_t i) {
    const auto k = static_cast<size_t>(i);
    if (c == Channel::Rso2) return r.rawRso2[k] > 0.0f;
    return channelValues(r, c, averageLength)[k] >= 0.0f;
}

struct Page {
    DrawingSurface& s;
    const PageQuantities& q;
    FontSpec labelFont;
    FontSpec legendFont;

    void text(int x, int y, const std::u16string& t, Rgb color, const FontSpec& font) {
        s.selectFont(font);
        s.setTextColor(color);
        s.setBkColor(colors::kWhite);
        s.textOut(x, y, t);
    }
    void line(int x0, int y0, int x1, int y1) {
        s.moveTo(x0, y0);
        s.lineTo(x1, y1);
    }
};

void drawTrace(Page& page, RunWriter& run, const MeasurementRecord& r, Channel c, int averageLength,
               const VisibleRange& range, const HorizontalScale& hs, const VerticalScale& vs) {
    const std::vector<float>& values = channelValues(r, c, averageLength);
    const ValueScale scale = valueScaleOf(c);
    const bool rso2 = c == Channel::Rso2;
    page.s.selectPen({std::max(1, page.q.thick), channelColor(c)});
    for (int32_t i = range.start; i < range.end; ++i) {
        const bool first = i == range.start;
        const bool has = hasDataOnPaper(r, c, averageLength, i);
        const bool anchor = r.sampleTime[static_cast<size_t>(i)] != -1;
        const Point p{page.q.pageX(hs.x(i)), page.q.pageY(vs.y(scale, values[static_cast<size_t>(i)], first && rso2))};
        if (first) {
            if (has) run.begin(p);
        } else if (anchor) {
            run.end();
            // The haemoglobin traces start a run at every restart, with or
            // without data; a missing value lands on the bottom of the plot.
            if (has || !rso2) run.begin(p);
        } else if (!has) {
            run.end();
        } else {
            run.add(p);  // starts a run when none is open
        }
    }
    run.end();
}

}  // namespace

PageQuantities computePageQuantities(int dpiX, int dpiY, const GraphGeometry& g) {
    PageQuantities q;
    q.cmX = trunc(dpiX * 10 / 25.4);
    q.cmY = trunc(dpiY * 10 / 25.4);
    const float across = 267.0f / (static_cast<float>(g.graphWidth) * 25.4f);
    const float down = 165.0f / (static_cast<float>(g.graphHeight) * 25.4f);
    q.f = static_cast<double>(dpiY) * static_cast<double>(std::min(across, down));
    q.plotLeft = trunc(q.cmY + 10 * q.f);
    q.plotTop = trunc(q.cmX + g.plotTop * q.f);
    q.plotWidth = trunc(g.plotWidth * q.f);
    q.plotHeight = trunc(g.plotHeight * q.f);
    q.line = trunc(g.textUnit * q.f);
    q.legend = trunc(g.legendUnit * q.f);
    q.thin = trunc(q.f);
    q.thick = trunc(2 * q.f);
    q.gap = trunc(4 * q.f);
    q.titleRise = trunc(18 * q.f);
    q.labelRise = trunc(q.f * (g.textUnit + 2));
    q.labelFontHeight = trunc(16 * q.f);
    q.legendFontHeight = trunc(24 * q.f);
    return q;
}

std::optional<std::u16string> selectedFileLabel(const MeasurementList& list) {
    const int i = list.SelectedIndex();
    if (i < 0 || i >= list.Count()) return std::nullopt;
    return list.EntryAt(i).label;
}

void drawPrintedPage(DrawingSurface& surface, const PrintContext& ctx) {
    const GraphGeometry& g = ctx.geometry;
    const MeasurementRecord& r = ctx.record;
    const PageQuantities q = computePageQuantities(surface.dpiX(), surface.dpiY(), g);
    Page page{surface, q, {q.labelFontHeight, true, kGothicFace}, {q.legendFontHeight, true, kGothicFace}};
    const PenSpec gridPen{std::max(1, q.thin), colors::kGrid};
    const PenSpec framePen{std::max(1, q.thin), colors::kFrame};
    const PenSpec markerPen{std::max(1, q.thin), colors::kMarker};
    const int plotRight = q.plotLeft + q.plotWidth, plotBottom = q.plotTop + q.plotHeight;
    const int T = g.textUnit;

    const ZoomLevel zoom = ctx.selection.zoom();
    const int averageLength = ctx.selection.averageLength();

    // Header: axis titles, the legend of the shown channels closing up from
    // the left, the date line.
    page.text(plotRight - trunc(63 * q.f), q.plotTop - q.titleRise, u"[Index]", colors::kText, page.labelFont);
    page.text(q.plotLeft + q.thick, q.plotTop - q.titleRise, u"rSO2[%]", colors::kText, page.labelFont);
    {
        int x = q.cmX + 5 * q.legend;
        const int y = trunc(q.cmY + 5 * q.f);
        for (size_t j = 0; j < kLegendOrder.size(); ++j) {
            const Channel c = kLegendOrder[j];
            if (!channelShown(ctx.view, c)) continue;
            page.text(x, y, kPrintLegendLabels[j], channelColor(c), page.legendFont);
            x += 7 * q.legend / 2;
        }
    }
    page.text(q.cmY + 5 * q.legend, q.plotTop - q.titleRise, measurementDateLine(r), colors::kText, page.labelFont);

    // The view as the next screen drawing would show it.
    ViewUpdate u;
    if (ctx.drag && ctx.drag->dragActive) {
        DragState drag = *ctx.drag;
        GraphView view = ctx.view;
        DragApplication pending(drag);
        u = pending.update(view, g, zoom, pixelsPerSample(g), r.sampleCount);
    } else {
        u = settledViewUpdate(ctx.view, g, zoom);
    }
    u.start = std::max<int32_t>(u.start, 0);
    const int32_t n = usableSampleCount(r);
    const VisibleRange range = visibleRange(u.start, u.end, n);
    const HorizontalScale hs(range, pixelsPerSample(g), g.samplesPerWidth);
    const VerticalScale vs(g, zoom.factor, u.offset);
    const float px = static_cast<float>(static_cast<double>(hs.xScale) * q.f);
    auto sampleX = [&](int32_t i) {
        return static_cast<int>(static_cast<float>(i - range.start) * px + static_cast<float>(q.plotLeft));
    };

    // Restart markers: two adjacent lines at each anchor after the first
    // sample of the window.
    surface.selectPen(markerPen);
    for (int32_t i = range.start + 1; i < range.end; ++i) {
        if (r.sampleTime[static_cast<size_t>(i)] == -1) continue;
        const int X = sampleX(i);
        page.line(X, q.plotTop, X, plotBottom);
        page.line(X + q.thin, q.plotTop, X + q.thin, plotBottom);
    }

    // Value grid and labels: index labels first, from line 0 upward.
    const std::vector<ValueLine> lines = valueLines(g, zoom, vs.baseline);
    surface.selectPen(gridPen);
    for (const ValueLine& l : lines) {
        if (!l.gridVisible) continue;
        const int Y = q.pageY(l.y);
        page.line(q.plotLeft, Y, plotRight, Y);
    }
    const int baseP = q.pageY(vs.baseline);
    auto labelY = [&](int k) { return baseP - k * q.plotHeight / 5 - q.labelRise; };
    for (const ValueLine& l : lines) {
        if (l.index.empty()) continue;
        const int X = trunc(q.plotLeft + q.plotWidth - q.line * indexLabelFactor(l.index));
        page.text(X, labelY(l.k), l.index, colors::kText, page.labelFont);
    }
    for (const ValueLine& l : lines) {
        if (!l.percent.empty()) page.text(q.plotLeft + q.gap, labelY(l.k), l.percent, colors::kText, page.labelFont);
    }

    if (n > 0 && range.end > range.start) {
        // Time axis: grid line and label at each tick; a crowded label drops
        // to a second row. The tests are made in screen pixels.
        int previousLabelEnd = -4 * T;
        forEachTimeTick(r, range, timeTickStep(range, g.samplesPerWidth), [&](int32_t i, uint32_t t) {
            const int xs = hs.x(i);
            if (!(10 < xs && xs < g.plotWidth + 10)) return;
            const int X = sampleX(i);
            surface.selectPen(gridPen);
            page.line(X, q.plotTop, X, plotBottom);
            if (0 < xs && xs < g.plotWidth - 54) {
                const int y = xs + 4 > previousLabelEnd ? q.plotTop + q.gap : trunc(q.plotTop + q.gap + 16 * q.f);
                page.text(X + q.gap, y, formatClock(t), colors::kText, page.labelFont);
                previousLabelEnd = xs + 4 * T + 4;
            }
        });

        // Traces: rSO2 first, oxHb last (on top).
        RunWriter run(surface, ctx.points ? *ctx.points : polylineBuffer(), ctx.aggregateColumns);
        for (Channel c : kTraceOrder)
            if (channelShown(ctx.view, c)) drawTrace(page, run, r, c, averageLength, range, hs, vs);

        // Restart labels, stacked upward from the bottom of the plot.
        PaperRestartRows rows(T);
        forEachRestart(r, range.start, range.end - 1, [&](int32_t i, uint32_t before, uint32_t after) {
            const int xs = hs.x(i);
            const int row = rows.place(xs);
            if (0 < xs && xs < g.plotWidth - 9 * T - 12)
                page.text(sampleX(i) + q.gap, plotBottom - (row + 1) * q.line - q.thick, formatRestart(before, after),
                          colors::kRestartText, page.labelFont);
        });
    }

    // Double frame: the plot's outline and the same enlarged by thin.
    surface.selectPen(framePen);
    for (int d : {0, q.thin}) {
        surface.moveTo(q.plotLeft - d, q.plotTop - d);
        surface.lineTo(q.plotLeft - d, plotBottom + d);
        surface.lineTo(plotRight + d, plotBottom + d);
        surface.lineTo(plotRight + d, q.plotTop - d);
        surface.lineTo(q.plotLeft - d, q.plotTop - d);
    }

    if (ctx.fileLabel)
        page.text(q.plotLeft, plotBottom + q.line, formatS(kPrintFileNameFormat, *ctx.fileLabel), colors::kText,
                  page.labelFont);
}

void printPage(PrintJob& job, const PrintContext& ctx) {
    job.startDocument(u"");
    job.startPage();
    drawPrintedPage(job.surface(), ctx);
    job.endPage();
    job.endDocument();
}

bool printMeasurement(SystemServices& services, const PrintContext& ctx) {
    if (ctx.record.sampleCount < 1) return false;
    // The job comes set up for landscape A4 (the platform's page layout).
    auto job = services.printDialog();
    if (!job) return false;
    printPage(*job, ctx);
    return true;
}

}  // namespace vx31
