// SPDX-License-Identifier: Apache-2.0
// The Qt back buffer reuses what earlier frames left behind: a block copy
// hands the buffer's pixels to the window shared, the buffer then continues
// in a second image, and a frame's white background rewrites only what the
// frames before drew. Whatever came before, every frame must be exactly the
// frame drawn afresh, and the window must keep the frame it was given.

#include <gtest/gtest.h>

#include "graph/GoldenSupport.h"
#include "graph/GraphRenderer.h"
#include "graph/GuiSupport.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {
namespace {

using test::GoldenFile;

std::vector<uint8_t> pixelsOf(QtSurface& s) {
    std::vector<uint8_t> bgrx;
    EXPECT_TRUE(s.getPixels(bgrx));
    return bgrx;
}

struct Frame {
    test::GoldenView view;
    bool toWindow;  // block copy into the window, or the buffer only
};

// Draws `f` into `buffer` (and the window) as the viewer does.
void drawFrame(QtSurface& buffer, QtSurface* window, const test::GoldenView& c, const GraphGeometry& g) {
    const MeasurementRecord& r = test::goldenRecord(c.file, c.average);
    GraphView view = test::goldenGraphView(c, r, g);
    const ViewSelection selection{c.zoom, c.average - 1};
    const ViewUpdate frame = advanceScreenView(view, g, selection, r.sampleCount);
    renderGraph(GraphRenderContext{buffer, window, r, view, g, selection}, frame);
}

std::vector<uint8_t> freshFrame(const test::GoldenView& c, const GraphGeometry& g) {
    QtSurface fresh(g.graphWidth, g.graphHeight);
    clearGraphSurface(fresh);
    drawFrame(fresh, nullptr, c, g);
    return pixelsOf(fresh);
}

TEST(FrameSequence, EveryFrameEqualsTheFrameDrawnAfresh) {
    test::ensureGui();
    constexpr int kAll = 15;
    for (const ScreenMetrics screen : {ScreenMetrics{1280, 960, 20}, ScreenMetrics{740, 700, 20}}) {
        SCOPED_TRACE(screen.screenWidth);
        const GraphGeometry g = computeGraphGeometry(clampScreenMetrics(screen));
        // Natural windows, whole files, zooms, offsets, channel sets, the
        // empty file; some frames only into the buffer, some in a row.
        const Frame frames[] = {
            {{GoldenFile::Morning, screen, 0, -1, 1, 1, 0, kAll}, true},
            {{GoldenFile::Morning, screen, 0, -2, 0, 5, 0, kAll}, true},
            {{GoldenFile::Morning, screen, 5000, 12000, 3, 1, 800, kAll}, false},
            {{GoldenFile::Midnight, screen, 0, -2, 0, 5, 0, kAll}, true},
            {{GoldenFile::Empty, screen, 0, 0, 1, 1, 0, kAll}, true},
            {{GoldenFile::Morning, screen, 3000, -1, 2, 30, 50, 6}, true},
            {{GoldenFile::Midnight, screen, 20000, 40000, 1, 1, 0, 9}, false},
            {{GoldenFile::Midnight, screen, 20000, 40000, 1, 1, 0, 9}, true},
            {{GoldenFile::Morning, screen, 0, -1, 1, 1, 0, kAll}, true},
        };
        QtSurface buffer(g.graphWidth, g.graphHeight), window(g.graphWidth, g.graphHeight);
        clearGraphSurface(buffer);
        std::vector<uint8_t> shown = pixelsOf(window);
        int row = 0;
        for (const Frame& f : frames) {
            SCOPED_TRACE(row++);
            const std::vector<uint8_t> expected = freshFrame(f.view, g);
            drawFrame(buffer, f.toWindow ? &window : nullptr, f.view, g);
            EXPECT_TRUE(pixelsOf(buffer) == expected);
            if (f.toWindow) shown = expected;
            EXPECT_TRUE(pixelsOf(window) == shown);
        }
    }
}

TEST(FrameSequence, AWholeSurfaceCopyKeepsBothSidesApart) {
    test::ensureGui();
    QtSurface a(40, 30), b(40, 30);
    a.fillSolidRect(0, 0, 40, 30, {255, 255, 255});
    a.fillSolidRect(5, 5, 10, 10, {255, 0, 0});
    b.bitBlt(0, 0, 40, 30, a, 0, 0);
    const std::vector<uint8_t> copied = pixelsOf(a);
    EXPECT_TRUE(pixelsOf(b) == copied);
    // Writing into either side after the copy leaves the other as it was:
    // a fill of most of the source, a line into it, a small fill into the
    // copy.
    a.fillSolidRect(1, 1, 38, 28, {255, 255, 255});
    a.selectPen({1, {0, 0, 255}});
    a.moveTo(0, 0);
    a.lineTo(39, 29);
    EXPECT_TRUE(pixelsOf(b) == copied);
    b.fillSolidRect(0, 0, 3, 3, {0, 255, 0});
    EXPECT_EQ(b.image().pixel(1, 1) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(a.image().pixel(1, 20) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(a.image().pixel(12, 6) & 0xFFFFFFu, 0xFFFFFFu);  // the red square was filled over
    EXPECT_EQ(a.image().pixel(0, 0) & 0xFFFFFFu, 0x0000FFu);
    // The ring outside the refill kept the source's pixels.
    EXPECT_EQ(a.image().pixel(39, 0) & 0xFFFFFFu, 0xFFFFFFu);
}

}  // namespace
}  // namespace vx31
