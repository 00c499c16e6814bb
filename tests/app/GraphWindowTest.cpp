// SPDX-License-Identifier: Apache-2.0
// The graph and the logos in the real window (offscreen): controls placed by
// the layout, the back buffer copied to the graph control, the logos without
// a white box, and the timer's periodic redraw.

#include <gtest/gtest.h>

#include <filesystem>

#include "DialogFixture.h"
#include "QtAppFixture.h"
#include "app/CNIRS_VX31Dlg.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

class GraphWindowTest : public test::DialogFixture<> {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        startDialog();
    }
    const QImage& surfaceOf(int id) { return static_cast<SurfaceControl*>(dlg->control(id))->surface().image(); }
};

TEST_F(GraphWindowTest, ControlsArePlacedByTheLayout) {
    EXPECT_EQ(dlg->control(1000)->geometry(), QRect(10, 56, 1250, 660));
    EXPECT_EQ(dlg->control(1003)->geometry(), QRect(370, 738, 528, 192));
    EXPECT_EQ(dlg->control(1035)->geometry(), QRect(1139, 902, 131, 38));
    EXPECT_EQ(dlg->control(1039)->geometry(), QRect(10, 13, 180, 29));
    EXPECT_EQ(dlg->control(1037)->geometry(), QRect(217, 10, 114, 36));
    ASSERT_NE(dlg->graphSurface(), nullptr);
    EXPECT_EQ(dlg->graphSurface()->width(), 1250);
    EXPECT_EQ(dlg->graphSurface()->height(), 660);
}

TEST_F(GraphWindowTest, PaintCopiesTheGraphAndTheLogos) {
    dlg->OnPaint();
    const QImage& graph = surfaceOf(1000);
    EXPECT_EQ(graph.pixel(0, 0), qRgb(0, 0, 0));        // the ring the renderer leaves
    EXPECT_EQ(graph.pixel(1, 1), qRgb(255, 255, 255));  // background
    EXPECT_EQ(graph.pixel(10, 300), qRgb(64, 64, 64));  // plot frame

    const QColor face = dlg->palette().color(QPalette::Window);
    for (int id : {1035, 1039}) {
        const QImage& logo = surfaceOf(id);
        // Background corners take the face colour: no white box.
        EXPECT_EQ(QColor(logo.pixel(0, 0)), face) << id;
        EXPECT_EQ(QColor(logo.pixel(logo.width() - 1, logo.height() - 1)), face) << id;
        int blue = 0;
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x)
                if (qBlue(logo.pixel(x, y)) > qRed(logo.pixel(x, y)) + 60) ++blue;
        EXPECT_GT(blue, 50) << id;
    }
}

TEST_F(GraphWindowTest, TimerRedrawsOnlyAfterTwoSeconds) {
    services.clock_.set(10000);
    dlg->OnPaint();
    EXPECT_EQ(dlg->state().drawn.endTime, 10000u);
    services.clock_.set(12000);
    dlg->OnTimer(1);
    EXPECT_EQ(dlg->state().drawn.endTime, 10000u);
    services.clock_.set(12001);
    dlg->OnTimer(1);
    EXPECT_EQ(dlg->state().drawn.endTime, 12001u);
}

// A value label's opaque cell ends just above its grid line: a font one
// pixel too tall would blank the line under every label.
class GridUnderLabelsTest : public test::DialogFixture<> {};

TEST_F(GridUnderLabelsTest, GridRowsStayWholeUnderTheValueLabels) {
    for (const ScreenMetrics screen : {ScreenMetrics{1280, 960, 20}, ScreenMetrics{1366, 741, 20},
                                       ScreenMetrics{1920, 1050, 20}, ScreenMetrics{740, 560, 19}}) {
        SCOPED_TRACE(screen.screenWidth);
        startDialog(screen);
        dlg->OnPaint();
        const QImage& graph = dlg->graphSurface()->image();
        const GraphGeometry& g = dlg->state().layout.graph;
        const QRgb grid = qRgb(192, 192, 192);
        const int middle = g.graphWidth / 2;
        int rows = 0;
        for (int y = g.plotTop + 1; y < g.plotBottom(); ++y) {
            if (graph.pixel(middle, y) != grid) continue;
            ++rows;
            for (int x = 11; x < g.plotRight(); ++x)
                ASSERT_EQ(graph.pixel(x, y), grid) << "row " << y << " broken at x " << x;
        }
        EXPECT_GE(rows, 4);  // the value lines were drawn at all
    }
}

}  // namespace
