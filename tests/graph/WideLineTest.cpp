// SPDX-License-Identifier: Apache-2.0
// The wide-line filler works row by row in floating point and takes
// shortcuts (rows of a vertical or horizontal segment worked out once,
// rounding without library calls); it must set exactly the pixels its
// contract names: those whose centre lies within half the pen width of a
// segment. The expectation is decided pixel by pixel in integers, apart from
// the filler's arithmetic. Random polylines, clipped at every edge, with
// pens of one to four pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/qt/WideLine.h"

namespace vx31 {
namespace {

// Whether the point (cx2 / 2, cy2 / 2) lies within pen / 2 of the segment
// from a to b. Every coordinate is doubled, so a pixel centre is whole and
// the comparisons are exact.
bool withinHalfPen(int64_t cx2, int64_t cy2, Point a, Point b, int64_t pen) {
    const int64_t ax = 2 * int64_t{a.x}, ay = 2 * int64_t{a.y}, bx = 2 * int64_t{b.x}, by = 2 * int64_t{b.y};
    const int64_t dx = bx - ax, dy = by - ay, vx = cx2 - ax, vy = cy2 - ay;
    const int64_t len2 = dx * dx + dy * dy, along = vx * dx + vy * dy, pen2 = pen * pen;
    if (len2 == 0 || along <= 0) return vx * vx + vy * vy <= pen2;  // nearest to a
    if (along >= len2) {                                            // nearest to b
        const int64_t wx = cx2 - bx, wy = cy2 - by;
        return wx * wx + wy * wy <= pen2;
    }
    const int64_t across = vx * dy - vy * dx;  // distance from the line times the length
    return across * across <= pen2 * len2;
}

void expectedPolyline(uint32_t* bits, int width, int height, const Point* points, int count, int64_t pen) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool in = count == 1 && withinHalfPen(2 * x + 1, 2 * y + 1, points[0], points[0], pen);
            for (int i = 1; i < count && !in; ++i)
                in = withinHalfPen(2 * x + 1, 2 * y + 1, points[i - 1], points[i], pen);
            if (in) bits[y * width + x] = 1u;
        }
    }
}

TEST(WideLine, SetsExactlyThePixelsWithinHalfThePenOfASegment) {
    const int W = 64, H = 48;
    std::vector<uint32_t> expected(W * H), actual(W * H);
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 4);
        const int span = round % 3 == 0 ? 8 : 80;  // short segments, or reaching past the edges
        Point pts[4];
        for (int k = 0; k < n; ++k) {
            pts[k] = {static_cast<int>(rng() % span) - span / 4 + round % 7, static_cast<int>(rng() % span) - span / 4};
            if (k > 0 && rng() % 3 == 0) pts[k].x = pts[k - 1].x;  // vertical, as reduced columns are
            if (k > 0 && rng() % 5 == 0) pts[k].y = pts[k - 1].y;
        }
        const int pen = 1 + static_cast<int>(rng() % 4);
        std::fill(expected.begin(), expected.end(), 0u);
        std::fill(actual.begin(), actual.end(), 0u);
        expectedPolyline(expected.data(), W, H, pts, n, pen);
        fillRoundPolyline(actual.data(), W, W, H, pts, n, pen / 2.0, 1u);
        ASSERT_TRUE(actual == expected) << "round " << round;
    }
}

}  // namespace
}  // namespace vx31
