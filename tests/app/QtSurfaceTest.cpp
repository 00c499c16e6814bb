// SPDX-License-Identifier: Apache-2.0
// The Qt drawing surface keeps the classic device-context semantics the
// renderer relies on.

#include <gtest/gtest.h>

#include "QtAppFixture.h"
#include "platform/qt/QtSurface.h"

using namespace vx31;

namespace {
QRgb px(QtSurface& s, int x, int y) { return s.image().pixel(x, y) & 0xFFFFFF; }
}  // namespace

TEST(QtSurface, OnePixelLinesLeaveOutTheEndPoint) {
    test::ensureApp();
    QtSurface s(20, 20);
    s.fillSolidRect(0, 0, 20, 20, {255, 255, 255});
    s.selectPen({1, {255, 0, 0}});
    s.moveTo(2, 5);
    s.lineTo(10, 5);
    EXPECT_EQ(px(s, 2, 5), 0xFF0000u);
    EXPECT_EQ(px(s, 9, 5), 0xFF0000u);
    EXPECT_EQ(px(s, 10, 5), 0xFFFFFFu);
    const Point pts[] = {{10, 10}, {10, 15}};
    s.polylineTo(pts, 2);
    EXPECT_EQ(px(s, 10, 5), 0xFF0000u);  // the joint is drawn by the next segment
    EXPECT_EQ(px(s, 10, 14), 0xFF0000u);
    EXPECT_EQ(px(s, 10, 15), 0xFFFFFFu);
}

TEST(QtSurface, FillsExcludeRightAndBottomAndPixelsAreBgrx) {
    test::ensureApp();
    QtSurface s(8, 4);
    s.fillSolidRect(0, 0, 8, 4, {0, 0, 0});
    s.fillSolidRect(1, 1, 3, 2, {10, 20, 30});
    std::vector<uint8_t> bgrx;
    ASSERT_TRUE(s.getPixels(bgrx));
    ASSERT_EQ(bgrx.size(), 8u * 4 * 4);
    const size_t at = (1 * 8 + 1) * 4;
    EXPECT_EQ(bgrx[at + 0], 30);
    EXPECT_EQ(bgrx[at + 1], 20);
    EXPECT_EQ(bgrx[at + 2], 10);
    EXPECT_EQ(px(s, 3, 2), qRgb(10, 20, 30) & 0xFFFFFFu);
    EXPECT_EQ(px(s, 4, 2), 0u);
    EXPECT_EQ(px(s, 3, 3), 0u);
    bgrx[0] = 255;
    ASSERT_TRUE(s.setPixels(bgrx));
    EXPECT_EQ(px(s, 0, 0), 0x0000FFu);
}

TEST(QtSurface, TextIsOpaqueAndFontsHaveTheirCellHeight) {
    test::ensureApp();
    QtSurface s(200, 40);
    s.fillSolidRect(0, 0, 200, 40, {255, 255, 255});
    s.selectFont({16, true, u"ＭＳ ゴシック"});
    s.setTextColor({64, 64, 64});
    s.setBkColor({0, 255, 0});
    s.textOut(10, 10, u"時刻");
    EXPECT_EQ(px(s, 10, 10), 0x00FF00u);  // the cell starts at the top-left point
    // A fixed-pitch face: a full-width character takes two half-width ones.
    s.selectFont({20, false, u"ＭＳ ゴシック"});
    EXPECT_EQ(s.textWidth(u"あ"), s.textWidth(u"ab"));
    EXPECT_EQ(QFontInfo(makeCellHeightFont(u"ＭＳ ゴシック", 20, false)).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(makeCellHeightFont(u"MS UI Gothic", 20, false)).family(), QStringLiteral("IPAPGothic"));
}

namespace {
int cellOf(const QFont& f) {
    const QFontMetrics m(f);
    return m.ascent() + m.descent();
}
}  // namespace

TEST(QtSurface, FontsKeepTheCellHeightsOfTheLayout) {
    test::ensureApp();
    struct Case {
        const char16_t* face;
        int height;
        bool bold;
        bool exact;  // the face has a cell of exactly this height
        const char* what;
    };
    // The label font everywhere; legend (24W/1280), control (u) and title
    // (36W/1280) heights at 1366 and 1280 pixels wide.
    const Case cases[] = {
        {u"ＭＳ ゴシック", 16, true, true, "label"},
        {u"ＭＳ ゴシック", 25, true, true, "legend at 1366"},
        {u"ＭＳ ゴシック", 21, false, true, "control at 1366 (wide)"},
        {u"MS UI Gothic", 38, false, true, "title at 1366"},
        {u"ＭＳ ゴシック", 24, false, false, "control at 1280 (not wide)"},
        {u"ＭＳ ゴシック", 24, true, false, "legend at 1280"},
        {u"MS UI Gothic", 36, false, false, "title at 1280"},
        {u"ＭＳ ゴシック", 13, true, true, "legend at 740"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont f = makeCellHeightFont(c.face, c.height, c.bold);
        if (c.exact) {
            EXPECT_EQ(cellOf(f), c.height);
        } else {
            // Never taller than the row, and the next em would be.
            EXPECT_LE(cellOf(f), c.height);
            QFont larger = f;
            larger.setPixelSize(f.pixelSize() + 1);
            EXPECT_GT(cellOf(larger), c.height);
        }
        EXPECT_EQ(f.bold(), c.bold);
    }
}

TEST(QtSurface, AnEvenEmKeepsTheListColumns) {
    test::ensureApp();
    // 21 pixels: the any-size em is odd there, the list's must not be.
    for (int height : {20, 21, 24, 30}) {
        SCOPED_TRACE(height);
        const QFont f = makeCellHeightFont(u"ＭＳ ゴシック", height, false, EmRounding::Even);
        EXPECT_EQ(f.pixelSize() % 2, 0);
        EXPECT_LE(cellOf(f), height);
        const QFontMetrics m(f);
        EXPECT_EQ(m.horizontalAdvance(QStringLiteral("あ")), m.horizontalAdvance(QStringLiteral("ab")));
        EXPECT_EQ(m.horizontalAdvance(QStringLiteral("2026年")), m.horizontalAdvance(QStringLiteral("2026__")));
    }
}
