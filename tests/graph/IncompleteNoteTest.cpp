// SPDX-License-Identifier: Apache-2.0
// The note after the date line of a file that ends early: it must never be
// drawn over the date line or the index title, in the largest window as in
// the smallest, and never at all for a whole file.

#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31 {
namespace {

constexpr std::u16string_view kNote = u"（不完全: 記録が途中で終わっています）";

RecordingSurface drawn(const MeasurementRecord& record, const GraphGeometry& g) {
    RecordingSurface buffer{g.graphWidth, g.graphHeight};
    GraphView view;
    const ViewSelection selection;
    resetWindowAfterLoad(view, record.durationHalfSeconds, g.samplesPerWidth);
    GraphRenderContext ctx{buffer, nullptr, record, view, g, selection};
    renderGraph(ctx, advanceScreenView(view, g, selection, record.sampleCount));
    return buffer;
}

TEST(IncompleteNote, StandsClearOfTheDateLineAndTheIndexTitleOnEveryScreen) {
    MeasurementRecord record = test::makeRecord(2000);
    EXPECT_EQ(drawn(record, test::screen1280()).findText(kNote), nullptr) << "a whole file has no note";
    record.completeness.complete = false;
    for (const ScreenMetrics screen : {ScreenMetrics{1280, 960, 20}, ScreenMetrics{740, 560, 19},
                                       ScreenMetrics{1920, 1050, 20}, ScreenMetrics{1366, 741, 20}}) {
        SCOPED_TRACE(screen.screenWidth);
        const GraphGeometry g = computeGraphGeometry(screen);
        RecordingSurface s = drawn(record, g);
        const DrawOp* note = s.findText(kNote);
        ASSERT_NE(note, nullptr);
        const DrawOp* index = s.findText(u"[Index]");
        ASSERT_NE(index, nullptr);
        const DrawOp* dateLine = nullptr;
        for (const DrawOp* op : s.of(OpKind::Text))
            if (op->text.starts_with(u"測定日時")) dateLine = op;
        ASSERT_NE(dateLine, nullptr);
        s.selectFont(note->font);
        const int noteEnd = note->x + s.textWidth(note->text);
        if (note->y == dateLine->y) {
            s.selectFont(dateLine->font);
            EXPECT_GT(note->x, dateLine->x + s.textWidth(dateLine->text));
            EXPECT_LT(noteEnd, index->x);
        } else {
            EXPECT_LT(note->y, dateLine->y) << "on the legend's row, above";
            EXPECT_LE(noteEnd, g.graphWidth);
        }
    }
}

}  // namespace
}  // namespace vx31
