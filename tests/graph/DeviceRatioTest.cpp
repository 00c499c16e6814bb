// SPDX-License-Identifier: Apache-2.0
// The graph drawn at a device pixel ratio (a HiDPI screen at 125 %, 150 %,
// 200 %): the picture is made at the device resolution, not drawn at the
// logical one and doubled, and fractional ratios leave no gaps, no blended
// one-pixel lines and no seams at the plot's edges.

#include <gtest/gtest.h>

#include <cmath>

#include "data/BinaryMeasurement.h"
#include "data/MovingAverage.h"
#include "data/SyntheticMeasurement.h"
#include "graph/DrawingResources.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "graph/GuiSupport.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {
namespace {

using test::ensureGui;

QRgb rgbOf(Rgb c) { return qRgb(c.r, c.g, c.b); }

// floor(v·ratio): where a logical edge lies on the device.
int edge(int v, double ratio) { return static_cast<int>(std::floor(v * ratio + 1e-7)); }

MeasurementRecord twoHours() {
    MeasurementRecord r;
    r.initialise();
    SynthOptions o;
    o.hours = 2;
    o.seed = 11;
    o.pauses = 1;
    o.restarts = 2;
    const auto bytes = synthesizeBinaryMeasurement(o);
    EXPECT_TRUE(decodeBinaryMeasurement(r, bytes.data(), bytes.size()));
    applyMovingAverage(r, 1);
    return r;
}

GraphView allChannels(const MeasurementRecord& r) {
    GraphView view;
    view.showOxHb = view.showDxHb = view.showToHb = view.showRso2 = 1;
    view.windowStart = 0;
    view.windowEnd = r.sampleCount;
    return view;
}

void draw(QtSurface& surface, const MeasurementRecord& r, GraphView view, const GraphGeometry& g) {
    const ViewUpdate frame = advanceScreenView(view, g, ViewSelection{}, r.sampleCount);
    renderGraph(GraphRenderContext{surface, nullptr, r, view, g, ViewSelection{}}, frame);
}

// The fault: the graph drawn at logical resolution and doubled, so that
// every pair of device columns (and rows) of the plot was identical.
TEST(DeviceRatio, AtRatioTwoNeighbouringDeviceColumnsAndRowsOfThePlotDiffer) {
    ensureGui();
    const MeasurementRecord r = twoHours();
    const GraphGeometry g = computeGraphGeometry({1280, 960, 20});
    QtSurface surface(g.graphWidth, g.graphHeight, 2.0);
    clearGraphSurface(surface);
    draw(surface, r, allChannels(r), g);
    const QImage& img = surface.image();
    ASSERT_EQ(img.size(), QSize(2 * g.graphWidth, 2 * g.graphHeight));

    const int left = 2 * g.plotLeft(), right = 2 * g.plotRight(), top = 2 * g.plotTop, bottom = 2 * g.plotBottom();
    int columnPairs = 0, sameColumns = 0;
    for (int x = left; x + 1 < right; x += 2, ++columnPairs) {
        bool same = true;
        for (int y = top; y < bottom && same; ++y) same = img.pixel(x, y) == img.pixel(x + 1, y);
        sameColumns += same;
    }
    int rowPairs = 0, sameRows = 0;
    for (int y = top; y + 1 < bottom; y += 2, ++rowPairs) {
        bool same = true;
        for (int x = left; x < right && same; ++x) same = img.pixel(x, y) == img.pixel(x, y + 1);
        sameRows += same;
    }
    // The traces cross nearly every column and the labels' glyphs many
    // rows at the device resolution; only empty stretches repeat.
    EXPECT_LT(sameColumns, columnPairs / 10) << sameColumns << " of " << columnPairs;
    EXPECT_LT(sameRows, rowPairs / 2) << sameRows << " of " << rowPairs;

    // The logical features land on their device pixels: the black ring
    // the renderer leaves is two device pixels, the double frame four.
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 255));
    for (int x = 18; x < 22; ++x) EXPECT_EQ(img.pixel(x, 600), rgbOf(colors::kFrame)) << x;
    EXPECT_EQ(img.pixel(17, 600), qRgb(255, 255, 255));
}

// Two pictures in the same surface: the second frame's background fill
// rewrites only the tiles the first one drew into, which the surface must
// report in device pixels. A missed corner would leave a stale trace.
TEST(DeviceRatio, ANewFrameLeavesNothingOfThePreviousOne) {
    ensureGui();
    const MeasurementRecord r = twoHours();
    const GraphGeometry g = computeGraphGeometry({1366, 741, 20});
    for (double ratio : {1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        GraphView first = allChannels(r), second = allChannels(r);
        second.windowStart = r.sampleCount / 3;
        second.showOxHb = 0;
        QtSurface reused(g.graphWidth, g.graphHeight, ratio), fresh(g.graphWidth, g.graphHeight, ratio);
        clearGraphSurface(reused);
        clearGraphSurface(fresh);
        draw(reused, r, first, g);
        draw(reused, r, second, g);
        draw(fresh, r, second, g);
        EXPECT_TRUE(reused.image() == fresh.image());
    }
}

// Fills that meet in logical pixels meet in device pixels, and one-pixel
// lines are solid runs of their colour, one or two device pixels thick at
// the same device pixels along their whole length: no gap, no blend.
TEST(DeviceRatio, FractionalRatiosLeaveNoGapsAndNoBlendedLines) {
    ensureGui();
    const QRgb white = qRgb(255, 255, 255), a = qRgb(200, 0, 0), b = qRgb(0, 0, 200), grid = rgbOf(colors::kGrid);
    for (double ratio : {1.25, 1.5, 1.75, 2.5}) {
        SCOPED_TRACE(ratio);
        QtSurface s(101, 61, ratio);
        ASSERT_EQ(s.image().width(), static_cast<int>(std::ceil(101 * ratio)));
        s.fillSolidRect(0, 0, 101, 61, {255, 255, 255});
        // Two fills side by side and a third below them, at odd edges.
        s.fillSolidRect(0, 0, 33, 29, {200, 0, 0});
        s.fillSolidRect(33, 0, 68, 29, {0, 0, 200});
        s.fillSolidRect(0, 29, 101, 1, {0, 0, 200});
        s.selectPen({1, colors::kGrid});
        s.moveTo(0, 41);
        s.lineTo(101, 41);  // horizontal, end point excluded
        s.moveTo(57, 60);
        s.lineTo(57, 30);  // vertical, drawn upwards
        const QImage& img = s.image();

        for (int y = 0; y < edge(30, ratio); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb want = y >= edge(29, ratio) || x >= edge(33, ratio) ? b : a;
                ASSERT_EQ(img.pixel(x, y), want) << x << "," << y;
            }
        // The horizontal line: the same rows in every column, 1 or 2 thick.
        const int lineTop = edge(41, ratio), lineBottom = edge(42, ratio);
        EXPECT_GE(lineBottom - lineTop, 1);
        EXPECT_LE(lineBottom - lineTop, static_cast<int>(std::ceil(ratio)));
        for (int x = 0; x < img.width(); ++x)
            for (int y = edge(30, ratio); y < img.height(); ++y) {
                const bool onRow = lineTop <= y && y < lineBottom;
                // Upwards from row 60 to row 31: row 30, the end point, is left out.
                const bool onColumn = edge(57, ratio) <= x && x < edge(58, ratio) && y >= edge(31, ratio);
                ASSERT_EQ(img.pixel(x, y), onRow || onColumn ? grid : white) << x << "," << y;
            }
    }
}

// The plot at 150 %: the double frame is solid on all four sides (no
// background seam between or beside its lines), and every grid row runs
// whole from the frame to the frame, under the value labels too.
TEST(DeviceRatio, AtOneAndAHalfTheFrameAndTheGridRowsAreWhole) {
    ensureGui();
    const double ratio = 1.5;
    const QRgb frame = rgbOf(colors::kFrame), grid = rgbOf(colors::kGrid);
    for (const ScreenMetrics screen : {ScreenMetrics{1280, 960, 20}, ScreenMetrics{1366, 741, 20}}) {
        SCOPED_TRACE(screen.screenWidth);
        const GraphGeometry g = computeGraphGeometry(screen);
        MeasurementRecord r = twoHours();
        GraphView view = allChannels(r);
        view.showOxHb = view.showDxHb = view.showToHb = view.showRso2 = 0;  // the grid alone
        QtSurface surface(g.graphWidth, g.graphHeight, ratio);
        clearGraphSurface(surface);
        draw(surface, r, view, g);
        const QImage& img = surface.image();
        // The frame: lines at left - 1 and left, right and right + 1, and
        // the same above and below.
        const int l0 = edge(g.plotLeft() - 1, ratio), l1 = edge(g.plotLeft() + 1, ratio);
        const int r0 = edge(g.plotRight(), ratio), r1 = edge(g.plotRight() + 2, ratio);
        const int t0 = edge(g.plotTop - 1, ratio), t1 = edge(g.plotTop + 1, ratio);
        const int b0 = edge(g.plotBottom(), ratio), b1 = edge(g.plotBottom() + 2, ratio);
        for (int y = t0; y < b1; ++y)
            for (int x : {l0, l1 - 1, r0, r1 - 1}) ASSERT_EQ(img.pixel(x, y), frame) << x << "," << y;
        for (int x = l0; x < r1; ++x)
            for (int y : {t0, t1 - 1, b0, b1 - 1}) ASSERT_EQ(img.pixel(x, y), frame) << x << "," << y;
        EXPECT_NE(img.pixel(l0 - 1, (t0 + b0) / 2), frame);
        EXPECT_NE(img.pixel(r1, (t0 + b0) / 2), frame);

        // Grid rows: found in a column no vertical grid line takes, whole
        // inside the frame.
        int middle = edge(g.graphWidth / 2, ratio);
        const auto gridPixels = [&](int x) {
            int n = 0;
            for (int y = t1; y < b0; ++y) n += img.pixel(x, y) == grid;
            return n;
        };
        while (gridPixels(middle) > (b0 - t1) / 2) ++middle;
        int rows = 0;
        for (int y = t1; y < b0; ++y) {
            if (img.pixel(middle, y) != grid) continue;
            ++rows;
            for (int x = l1; x < r0; ++x) {
                // A vertical grid line may cross; anything else is a gap.
                const QRgb p = img.pixel(x, y);
                ASSERT_TRUE(p == grid) << "row " << y << " broken at x " << x;
            }
        }
        EXPECT_GE(rows, 4);
    }
}

// Text widths come back in logical pixels, rounded up: the layout leaves
// room for the text as the device font draws it.
TEST(DeviceRatio, TextWidthsCoverTheDeviceText) {
    ensureGui();
    for (double ratio : {1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        QtSurface s(400, 40, ratio);
        s.selectFont(labelFont());
        const std::u16string text = u"13:18:00 測定日時";
        const int w = s.textWidth(text);
        s.setBkColor({0, 0, 0});
        s.textOut(10, 10, text);
        const QImage& img = s.image();
        // The opaque cell (black here) ends inside the logical box.
        const int y = edge(10, ratio) + 1;
        EXPECT_EQ(img.pixel(edge(10, ratio), y), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(edge(10 + w, ratio), y), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(edge(10 + w, ratio) - static_cast<int>(std::ceil(ratio)) - 1, y), qRgb(0, 0, 0));
        // The cell stays above the next text row.
        EXPECT_EQ(img.pixel(edge(10, ratio) + 2, edge(10 + 16, ratio)), qRgb(255, 255, 255));
    }
}

}  // namespace
}  // namespace vx31
