// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <utility>

#include "graph/GraphScale.h"
#include "graph/WindowLayout.h"

namespace vx31 {
namespace {

// Pins the window layout in pixels: where controls stand, their fonts, the graph's plot area and
// the maker logo's size. The placement tests pass screen metrics through clampScreenMetrics before
// computeWindowLayout, then look controls up by role and compare them with literal rectangles. The
// logo's size rule is tested apart, by calling makerLogoSize with plain numbers and no layout.
struct Rect {
    int x, y, w, h;
};

// A missing control ends only this helper, before the null pointer is read, so the caller goes on
// to its next role. The role number in each message tells which control failed.
void expectAt(const WindowLayout& l, LayoutRole role, Rect r) {
    const int id = static_cast<int>(role);
    const ControlPlacement* c = l.find(role);
    ASSERT_NE(c, nullptr) << "role " << id;
    EXPECT_EQ(c->x, r.x) << "role " << id;
    EXPECT_EQ(c->y, r.y) << "role " << id;
    EXPECT_EQ(c->width, r.w) << "role " << id;
    EXPECT_EQ(c->height, r.h) << "role " << id;
}

TEST(WindowLayout, SquareScreen1280x960) {
    const WindowLayout l = computeWindowLayout(clampScreenMetrics({1280, 960, 20}));
    EXPECT_EQ(l.units.controlUnit, 24);
    EXPECT_EQ(l.units.titleHeight, 36);
    expectAt(l, LayoutRole::Graph, {10, 56, 1250, 660});
    // Counted from the top of the graph's own surface, not the window: the plot ends at 55 + 585 =
    // 640, inside the graph's 660.
    EXPECT_EQ(l.graph.plotTop, 55);
    EXPECT_EQ(l.graph.plotWidth, 1230);
    EXPECT_EQ(l.graph.plotHeight, 585);
    EXPECT_EQ(l.graph.samplesPerWidth, 900);
    const std::pair<LayoutRole, Rect> placed[] = {
        {LayoutRole::SdImport, {10, 738, 336, 48}},    {LayoutRole::Open, {10, 790, 336, 48}},
        {LayoutRole::SaveCsv, {10, 842, 336, 48}},     {LayoutRole::Print, {10, 894, 336, 48}},
        {LayoutRole::List, {370, 738, 528, 192}},      {LayoutRole::Remove, {922, 738, 264, 48}},
        {LayoutRole::Zoom, {1052, 802, 130, 26}},      {LayoutRole::Average, {1052, 842, 130, 26}},
        {LayoutRole::ZoomLabel, {922, 806, 104, 26}},  {LayoutRole::AverageLabel, {922, 846, 104, 26}},
        {LayoutRole::MakerLogo, {1139, 902, 131, 38}}, {LayoutRole::ProductLogo, {10, 13, 180, 29}},
        {LayoutRole::Title, {217, 10, 114, 36}},
    };
    for (const auto& [role, rect] : placed) expectAt(l, role, rect);
    EXPECT_EQ(l.find(LayoutRole::Title)->font, ControlFont::Title);
    EXPECT_EQ(l.find(LayoutRole::List)->font, ControlFont::Control);
    EXPECT_EQ(l.find(LayoutRole::Graph)->font, ControlFont::None);
}

TEST(WindowLayout, WideScreen1920x1050) {
    const WindowLayout l = computeWindowLayout(clampScreenMetrics({1920, 1050, 20}));
    EXPECT_EQ(l.units.controlUnit, 30);
    expectAt(l, LayoutRole::Graph, {10, 74, 1890, 660});
    // Eight lines of 30 end at 764 + 240 = 1004; a ninth would end at 1034, past 1050 - 20 = 1030.
    expectAt(l, LayoutRole::List, {460, 764, 660, 240});
    expectAt(l, LayoutRole::MakerLogo, {1717, 974, 193, 56});
}

TEST(WindowLayout, NarrowScreenIsLaidOutAt740) {
    const WindowLayout l = computeWindowLayout(clampScreenMetrics({700, 600, 20}));
    // The width 700 is raised to 740 before anything is placed, so the graph gets 740 - 30 = 710.
    EXPECT_EQ(l.screen.screenWidth, 740);
    EXPECT_EQ(l.graph.graphWidth, 710);
    EXPECT_EQ(l.graph.samplesPerWidth, 690);
    EXPECT_EQ(pixelsPerSample(l.graph), 1.0f);
}

TEST(WindowLayout, ListHeightIsWholeLinesAboveTheMenuHeight) {
    for (int h : {700, 777, 960, 1001, 1200}) {
        const WindowLayout l = computeWindowLayout(clampScreenMetrics({1280, h, 23}));
        const ControlPlacement* list = l.find(LayoutRole::List);
        const int u = l.units.controlUnit;
        EXPECT_EQ(list->height % u, 0) << h;
        EXPECT_LE(list->y + list->height, h - 23) << h;
        // One more line would not fit, so the list is as tall as whole lines allow, not merely
        // short enough.
        EXPECT_GT(list->y + list->height + u, h - 23) << h;
    }
}

// The three branches of the maker logo's size rule.
TEST(WindowLayout, MakerLogoSizeRule) {
    // Room below and to the right: as tall as the title plus 2.
    EXPECT_EQ(makerLogoSize(1280, 960, 20, 36, 922, 882).width, 131);
    // Narrow space to the right of the column: width limited, height follows.
    const LogoSize narrow = makerLogoSize(1000, 960, 20, 36, 922, 882);
    // The width left is 1000 - 922 - 10 = 68, and 68 * 116 / 400 rounds down to 19.
    EXPECT_EQ(narrow.width, 68);
    EXPECT_EQ(narrow.height, 68 * 116 / 400);
    // Not enough height below the last row: height from the room E = H + M - yc.
    const LogoSize low = makerLogoSize(1280, 900, 20, 36, 922, 900);
    // E is 900 + 20 - 900 = 20, which gives a width of 68. The height is then taken back from that
    // rounded width, so it is 19, not 20.
    EXPECT_EQ(low.width, 20 * 400 / 116);
    EXPECT_EQ(low.height, (20 * 400 / 116) * 116 / 400);
    // Both short: the smaller of the two limits.
    const LogoSize both = makerLogoSize(940, 900, 20, 36, 922, 900);
    // The 8 pixels of width allow a height of 2, less than the 20 below, and the width follows as
    // 6.
    EXPECT_EQ(both.height, std::min((940 - 922 - 10) * 116 / 400, 20));
    EXPECT_EQ(both.width, both.height * 400 / 116);
}

}  // namespace
}  // namespace vx31
