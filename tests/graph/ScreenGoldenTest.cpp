// SPDX-License-Identifier: Apache-2.0
// The screen graph over a table of screens, windows, zooms, averages,
// offsets, channel switches and drags in progress, on measurements with
// pauses, restarts and midnight: the pixels, the call list and what the
// drawing leaves in the view must stay exactly as recorded. A change that
// means to alter the picture updates the table; any other must leave it.

#include <gtest/gtest.h>

#include "graph/GoldenSupport.h"
#include "graph/GraphRenderer.h"
#include "graph/GuiSupport.h"
#include "graph/Navigation.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {
namespace {

using test::GoldenDrag;
using test::GoldenFile;

using test::ensureGui;

struct Golden {
    test::GoldenView view;
    uint64_t pixels;  // the BGRx pixels and the view after the drawing
    uint64_t calls;   // the recorded call list
};

// Draws one case onto `surface` and returns the view it leaves.
struct DrawnCase {
    GraphView view;
    DrawnFrame drawn;
};

DrawnCase drawCase(DrawingSurface& surface, const test::GoldenView& c, const MeasurementRecord& r,
                   const GraphGeometry& g) {
    GraphView view = test::goldenGraphView(c, r, g);
    DragState drag = test::goldenDrag(c.drag);
    DragApplication hook(drag);
    clearGraphSurface(surface);
    const ViewSelection selection{c.zoom, c.average - 1};
    const ViewUpdate frame =
        advanceScreenView(view, g, selection, r.sampleCount, c.drag != GoldenDrag::None ? &hook : nullptr);
    const DrawnFrame drawn = renderGraph(GraphRenderContext{surface, nullptr, r, view, g, selection}, frame);
    return {view, drawn};
}

constexpr ScreenMetrics kWide{1920, 1050, 20}, kUsual{1280, 960, 20}, kNarrow{740, 700, 20}, kLaptop{1366, 768, 20},
    kWidest{2048, 1100, 20};
constexpr int kAll = 15, kDefault = 12;

const Golden kGoldens[] = {
    {{GoldenFile::Morning, kUsual, 0, -1, 1, 1, 0, kAll}, 0x8598befd30f5dfa6, 0x28186edd276f8b32},
    {{GoldenFile::Morning, kUsual, 0, -2, 0, 5, 0, kAll}, 0x740d04e3a165952d, 0x0627a7e90cd71985},
    {{GoldenFile::Morning, kWide, 0, -2, 1, 1, 0, kDefault}, 0xdf334dd4c1c2d34c, 0xaeae670bc7ed70ef},
    {{GoldenFile::Morning, kNarrow, 0, -1, 2, 30, 100, kAll}, 0x87932d6e330885f9, 0x71ca09f7b272cf03},
    {{GoldenFile::Morning, kUsual, 5000, 12000, 3, 1, 800, kAll}, 0x2a880f08300e3f9c, 0x1e920433dc41e5a5},
    {{GoldenFile::Morning, kUsual, 0, -2, 4, 5, -5, 9}, 0xc043eaae834cb43b, 0x2eec5a243a59a5e3},
    {{GoldenFile::Morning, kLaptop, 20000, 30000, 1, 1, 0, kAll}, 0x97f3b0a321cee3b2, 0x8540ec76f7d71e0f},
    {{GoldenFile::Morning, kUsual, 3000, -1, 1, 1, 0, kAll, GoldenDrag::Across},
     0x14b8a9b7f9fdff75,
     0xe0d1c7a1727eda26},
    {{GoldenFile::Morning, kUsual, 3000, -1, 2, 1, 50, kAll, GoldenDrag::Down}, 0x7325c370be861182, 0x73097797d4a40c9d},
    {{GoldenFile::Morning, kUsual, 3000, -1, 1, 5, 0, kAll, GoldenDrag::Stretch},
     0x8f6f376e4b423424,
     0x0b4f07b4c94dc335},
    {{GoldenFile::Midnight, kWide, 0, -2, 0, 5, 0, kAll}, 0xd2ed42ff96d0c6ba, 0x5de919f2da7efa65},
    {{GoldenFile::Midnight, kUsual, 20000, 40000, 1, 1, 0, kAll}, 0x31966e79a5932a75, 0x42a63fc10a1ffe04},
    {{GoldenFile::Midnight, kNarrow, 0, -2, 1, 30, 0, 6}, 0x45d395f4baeafff1, 0xad6a30d1dcb5b109},
    {{GoldenFile::Midnight, kWidest, 30000, -1, 2, 1, 300, kAll}, 0xe115a26744f81a48, 0x615407ce57e0d4e7},
    {{GoldenFile::Empty, kUsual, 0, 0, 1, 1, 0, kAll}, 0x60af2d67d0d0ed79, 0x17dd2e0fa0a99802},
    {{GoldenFile::Empty, kNarrow, 0, 0, 4, 1, 40, kDefault}, 0xc8209b6b3089beb7, 0x4ef05fed65696869},
};

TEST(ScreenGolden, PixelsAndCallsStayAsRecorded) {
    ensureGui();
    int row = 0;
    for (const Golden& k : kGoldens) {
        const test::GoldenView& c = k.view;
        const MeasurementRecord& r = test::goldenRecord(c.file, c.average);
        const GraphGeometry g = computeGraphGeometry(clampScreenMetrics(c.screen));

        QtSurface screen(g.graphWidth, g.graphHeight);
        const DrawnCase after = drawCase(screen, c, r, g);
        std::vector<uint8_t> bgrx;
        ASSERT_TRUE(screen.getPixels(bgrx));
        test::Fnv1a pixels;
        pixels.add(bgrx.data(), bgrx.size());
        test::addView(pixels, after.view, after.drawn.legendBoxes);

        RecordingSurface recorder(g.graphWidth, g.graphHeight);
        drawCase(recorder, c, r, g);
        const uint64_t calls = test::callListHash(recorder);

        EXPECT_EQ(pixels.value(), k.pixels) << "row " << row << " pixels " << test::hex(pixels.value());
        EXPECT_EQ(calls, k.calls) << "row " << row << " calls " << test::hex(calls);
        ++row;
    }
}

}  // namespace
}  // namespace vx31
