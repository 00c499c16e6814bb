// SPDX-License-Identifier: Apache-2.0
// Every view the state can hold reaches the one drawing plan, on the screen
// and on the page: a window beyond the samples (typed as --start, or left
// over when a shorter measurement is loaded), ending before it starts, an
// empty record, a single sample, pans and zooms at their limits. Each must
// draw the plot with what is visible and nothing outside it. The window
// starting at the record's largest size once read far past the times
// (heap overflow in the anchor lookup, a crash at 2419200).

#include <gtest/gtest.h>

#include <climits>

#include "graph/DrawingResources.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphTestSupport.h"
#include "output/Printing.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31 {
namespace {

struct ViewCase {
    const char* fault;
    int32_t samples;
    int32_t start, end, offset;
    int zoom;
    bool traceVisible;
};

const ViewCase kCases[] = {
    {"window starting at the last sample", 360, 359, 1259, 0, 1, false},
    {"window starting past the samples but inside the arrays", 360, 16500, 17400, 0, 1, false},
    {"window starting at the largest record's size", 360, MeasurementRecord::kMaxSampleCount,
     MeasurementRecord::kMaxSampleCount, 0, 1, false},
    {"window ending before it starts", 360, 200, 50, 0, 1, false},
    {"window ending at the lowest index there is", 360, 200, INT32_MIN, 0, 1, false},
    {"window from the lowest index to the highest", 360, INT32_MIN, INT32_MAX, 0, 1, true},
    {"window of one sample, drawn as no line", 360, 100, 101, 0, 1, false},
    {"window of two samples", 360, 100, 102, 0, 1, true},
    {"empty record", 0, 0, 900, 0, 1, false},
    {"record of one sample", 1, 0, 900, 0, 1, false},
    {"record of two samples, the last never drawn", 2, 0, 900, 0, 1, false},
    {"record of three samples", 3, 0, 900, 0, 1, true},
    {"pan far above the top at zoom 8", 360, 0, 900, INT32_MAX, 4, true},
    {"pan far below the bottom at zoom 1/2", 360, 0, 900, INT32_MIN, 0, true},
};

bool inside(const Point& p, const Box& b) { return b.left <= p.x && p.x <= b.right && b.top <= p.y && p.y <= b.bottom; }

// The trace segments drawn, any channel.
std::vector<RecordingSurface::Segment> traceSegments(const RecordingSurface& s) {
    std::vector<RecordingSurface::Segment> out;
    for (const auto& seg : s.segments())
        for (Channel c : kTraceOrder)
            if (seg.pen.width >= 2 && seg.pen.color == channelColor(c)) out.push_back(seg);
    return out;
}

class ViewLimits : public ::testing::TestWithParam<ViewCase> {
protected:
    void SetUp() override {
        const ViewCase& c = GetParam();
        record = test::makeRecord(c.samples);
        if (c.samples >= 100) test::makeAnchor(record, c.samples / 2, 12 * 3600);  // a restart to mark and label
        view.showOxHb = view.showDxHb = view.showToHb = view.showRso2 = 1;
        view.windowStart = c.start;
        view.windowEnd = c.end;
        view.verticalOffset = c.offset;
        selection.zoomSelection = c.zoom;
    }
    GraphGeometry g = test::screen1280();
    MeasurementRecord record;
    GraphView view;
    ViewSelection selection;
};

TEST_P(ViewLimits, TheScreenDrawsThePlotAndNothingOutsideIt) {
    RecordingSurface buffer(g.graphWidth, g.graphHeight);
    const ViewUpdate frame = advanceScreenView(view, g, selection, record.sampleCount);
    renderGraph(GraphRenderContext{buffer, nullptr, record, view, g, selection}, frame);
    ASSERT_NE(buffer.findText(u"[Index]"), nullptr) << "the plot was not drawn";
    const auto traces = traceSegments(buffer);
    EXPECT_EQ(!traces.empty(), GetParam().traceVisible);
    const Box plot{g.plotLeft(), g.plotTop, g.plotRight(), g.plotBottom()};
    for (const auto& s : traces) {
        EXPECT_TRUE(inside(s.from, plot)) << s.from.x << "," << s.from.y;
        EXPECT_TRUE(inside(s.to, plot)) << s.to.x << "," << s.to.y;
    }
}

TEST_P(ViewLimits, ThePageDrawsThePlotAndNothingOutsideIt) {
    RecordingSurface page(3508, 2480, 300);
    PrintContext ctx{record, view, g, selection, std::u16string(u"x.VMR")};
    drawPrintedPage(page, ctx, advancePrintView(view, ctx));
    ASSERT_NE(page.findText(u"[Index]"), nullptr) << "the page was not drawn";
    const auto traces = traceSegments(page);
    EXPECT_EQ(!traces.empty(), GetParam().traceVisible);
    const PageQuantities q = computePageQuantities(300, 300, g);
    const Box plot{q.plotLeft, q.plotTop, q.plotLeft + q.plotWidth, q.plotTop + q.plotHeight};
    for (const auto& s : traces) {
        EXPECT_TRUE(inside(s.from, plot)) << s.from.x << "," << s.from.y;
        EXPECT_TRUE(inside(s.to, plot)) << s.to.x << "," << s.to.y;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ViewLimits, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                             std::string name;
                             for (const char* p = info.param.fault; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
}  // namespace vx31
