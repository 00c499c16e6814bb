// SPDX-License-Identifier: Apache-2.0
// The printed page at 300 and 600 dpi over a table of views, on
// measurements with pauses, restarts and midnight: the call list the page
// makes on a recording surface must stay exactly as recorded. A change that
// means to alter the page updates the table; any other must leave it.

#include <gtest/gtest.h>

#include "graph/GoldenSupport.h"
#include "output/Printing.h"

namespace vx31 {
namespace {

using test::GoldenDrag;
using test::GoldenFile;

struct Golden {
    test::GoldenView view;
    int dpi;
    bool fileLabel;
    uint64_t calls;  // the recorded call list and the view after the page
};

constexpr ScreenMetrics kWide{1920, 1050, 20}, kUsual{1280, 960, 20}, kNarrow{740, 700, 20};
constexpr int kAll = 15, kDefault = 12;

const Golden kGoldens[] = {
    {{GoldenFile::Morning, kUsual, 0, -1, 1, 1, 0, kAll}, 600, true, 0x69adec607706025f},
    {{GoldenFile::Morning, kUsual, 0, -1, 1, 1, 0, kAll}, 300, true, 0x2395a756f2bdd101},
    {{GoldenFile::Morning, kUsual, 0, -2, 0, 5, 0, kDefault}, 600, false, 0x5effcb87ab283ead},
    {{GoldenFile::Morning, kWide, 5000, 12000, 3, 1, 800, kAll}, 300, true, 0x1db24e2310fc1a47},
    {{GoldenFile::Morning, kNarrow, 0, -2, 4, 30, -5, 9}, 600, true, 0x7d3a78f5b9ef45eb},
    {{GoldenFile::Morning, kUsual, 3000, -1, 1, 1, 0, kAll, GoldenDrag::Across}, 600, true, 0xb8633fbe846ec400},
    {{GoldenFile::Morning, kUsual, 3000, -1, 2, 1, 50, kAll, GoldenDrag::Down}, 300, true, 0x93781dd92689c71e},
    {{GoldenFile::Morning, kUsual, 3000, -1, 1, 5, 0, kAll, GoldenDrag::Stretch}, 600, true, 0x935a7aa2782e7204},
    {{GoldenFile::Midnight, kWide, 0, -2, 0, 5, 0, kAll}, 600, true, 0x5d1b401c002981ad},
    {{GoldenFile::Midnight, kUsual, 20000, 40000, 2, 1, 200, kAll}, 300, true, 0x4aa824c08fa56533},
    {{GoldenFile::Midnight, kNarrow, 30000, -1, 1, 1, 0, 6}, 300, false, 0x2b1c62dfd4640071},
    {{GoldenFile::Empty, kUsual, 0, 0, 1, 1, 0, kAll}, 600, true, 0x1f189fa59db2ceaa},
};

TEST(PageGolden, CallsStayAsRecorded) {
    int row = 0;
    for (const Golden& k : kGoldens) {
        const test::GoldenView& c = k.view;
        const MeasurementRecord& r = test::goldenRecord(c.file, c.average);
        const GraphGeometry g = computeGraphGeometry(clampScreenMetrics(c.screen));
        GraphView view = test::goldenGraphView(c, r, g);
        const DragState drag = test::goldenDrag(c.drag);

        const int width = k.dpi * 297 * 10 / 254, height = k.dpi * 210 * 10 / 254;
        RecordingSurface page(width, height, k.dpi);
        PrintContext ctx{r, view, g, ViewSelection{c.zoom, c.average - 1}, std::nullopt};
        if (k.fileLabel) ctx.fileLabel = u"/data/ＶＸ３１/0000000012345/20240309_1000.VMR";
        if (c.drag != GoldenDrag::None) ctx.drag = &drag;
        drawPrintedPage(page, ctx, advancePrintView(view, ctx));

        test::Fnv1a h;
        h.add(static_cast<int64_t>(test::callListHash(page)));
        test::addView(h, view);
        EXPECT_EQ(h.value(), k.calls) << "row " << row << " calls " << test::hex(h.value());
        ++row;
    }
}

}  // namespace
}  // namespace vx31
