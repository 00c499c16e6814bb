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
    const QFont f = makeCellHeightFont(u"ＭＳ ゴシック", 16, true);
    QFontMetrics m(f);
    EXPECT_NEAR(m.ascent() + m.descent(), 16, 1);
    // A fixed-pitch face: a full-width character takes two half-width ones.
    s.selectFont({20, false, u"ＭＳ ゴシック"});
    EXPECT_EQ(s.textWidth(u"あ"), s.textWidth(u"ab"));
    EXPECT_EQ(QFontInfo(makeCellHeightFont(u"ＭＳ ゴシック", 20, false)).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(makeCellHeightFont(u"MS UI Gothic", 20, false)).family(), QStringLiteral("IPAPGothic"));
}
