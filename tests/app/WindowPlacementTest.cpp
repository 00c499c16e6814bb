// SPDX-License-Identifier: Apache-2.0
// The main window's frame goes to the work area's corner at the layout's
// size, inside the work area, with the client area what the frame leaves.

#include <gtest/gtest.h>

#include "app/WindowPlacement.h"

using namespace vx31;

TEST(WindowPlacement, FrameFitsTheWorkAreaAndTheClientFillsTheFrame) {
    struct Case {
        const char* what;
        ScreenMetrics screen;
        QRect workArea;
        QMargins margins;
        QRect frame;
        QSize client;
    };
    const Case cases[] = {
        // Before the window manager has framed the window.
        {"unframed", {1366, 748, 20}, QRect(0, 0, 1366, 768), QMargins(), QRect(0, 0, 1366, 768), QSize(1366, 768)},
        // openbox's frame at 1366 x 768: title 20, borders 1.
        {"openbox",
         {1366, 748, 20},
         QRect(0, 0, 1366, 768),
         QMargins(1, 20, 1, 1),
         QRect(0, 0, 1366, 768),
         QSize(1364, 747)},
        // A menu bar taller than the title bar the metrics took off: the
        // frame is cut to the work area instead of running past the bottom.
        {"taller than the work area",
         {1366, 744, 40},
         QRect(0, 0, 1366, 768),
         QMargins(1, 20, 1, 1),
         QRect(0, 0, 1366, 768),
         QSize(1364, 747)},
        // A panel on top and on the left: the corner of the work area.
        {"panel",
         {1280, 900, 20},
         QRect(48, 30, 1232, 994),
         QMargins(4, 24, 4, 4),
         QRect(48, 30, 1232, 920),
         QSize(1224, 892)},
        {"smaller than the layout",
         {740, 600, 20},
         QRect(0, 0, 700, 560),
         QMargins(),
         QRect(0, 0, 700, 560),
         QSize(700, 560)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement p = placeMainWindow(c.screen, c.workArea, c.margins);
        EXPECT_EQ(p.frame, c.frame);
        EXPECT_EQ(p.clientSize, c.client);
        EXPECT_TRUE(c.workArea.contains(p.frame));
    }
}
