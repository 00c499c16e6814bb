// The wide-line filler takes shortcuts (rows of a vertical segment worked
// out once, rounding without library calls); they must set exactly the
// pixels of the plain rule: per row, the union of both end disks and the
// band, each computed on its own. Random polylines, clipped at every edge,
// with pens of one to four pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/qt/WideLine.h"

namespace vx31 {
namespace {

// The plain rule, row by row.
struct Span {
    double lo = 1, hi = 0;  // empty while lo > hi
    bool empty() const { return lo > hi; }
    void unite(double a, double b) {
        if (a > b) return;
        if (empty()) {
            lo = a;
            hi = b;
        } else {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    }
};

// x-extent at the row centre yc of the disk of radius r around (px, py).
void addDisk(Span& s, double px, double py, double yc, double r) {
    const double c = yc - py;
    const double q = r * r - c * c;
    if (q < 0) return;
    const double h = std::sqrt(q);
    s.unite(px - h, px + h);
}

// x-extent at row centre yc of the band of half-width r around the segment
// (its points that project inside the segment).
void addBand(Span& s, double x0, double y0, double x1, double y1, double yc, double r) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0) return;
    const double len = std::sqrt(len2);
    const double c = yc - y0;
    double ulo = -HUGE_VAL, uhi = HUGE_VAL;  // u = x - x0
    // Projection inside the segment: 0 <= dx*u + dy*c <= len2.
    if (dx == 0) {
        const double p = dy * c;
        if (p < 0 || p > len2) return;
    } else {
        double a = (-dy * c) / dx, b = (len2 - dy * c) / dx;
        if (a > b) std::swap(a, b);
        ulo = std::max(ulo, a);
        uhi = std::min(uhi, b);
    }
    // Distance from the line: |dx*c - dy*u| <= r*len.
    const double w = r * len;
    if (dy == 0) {
        if (std::fabs(dx * c) > w) return;
    } else {
        double a = (dx * c - w) / dy, b = (dx * c + w) / dy;
        if (a > b) std::swap(a, b);
        ulo = std::max(ulo, a);
        uhi = std::min(uhi, b);
    }
    if (ulo <= uhi) s.unite(x0 + ulo, x0 + uhi);
}

void referenceSegment(uint32_t* bits, long stride, int width, int height, Point p0, Point p1, double r, uint32_t color) {
    const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    const double top = std::min(y0, y1) - r, bottom = std::max(y0, y1) + r;
    // Rows whose centre y + 0.5 lies in [top, bottom].
    const long rowFirst = std::max<long>(0, static_cast<long>(std::ceil(top - 0.5)));
    const long rowLast = std::min<long>(height - 1, static_cast<long>(std::floor(bottom - 0.5)));
    for (long row = rowFirst; row <= rowLast; ++row) {
        const double yc = static_cast<double>(row) + 0.5;
        Span s;
        addDisk(s, x0, y0, yc, r);
        addDisk(s, x1, y1, yc, r);
        addBand(s, x0, y0, x1, y1, yc, r);
        if (s.empty()) continue;
        const double first = std::max(0.0, std::ceil(s.lo - 0.5));
        const double last = std::min(static_cast<double>(width - 1), std::floor(s.hi - 0.5));
        if (first > last) continue;
        uint32_t* line = bits + row * stride;
        std::fill(line + static_cast<long>(first), line + static_cast<long>(last) + 1, color);
    }
}

void referencePolyline(uint32_t* bits, long stride, int width, int height, const Point* points, long count,
                       double radius, uint32_t color) {
    if (count == 1) referenceSegment(bits, stride, width, height, points[0], points[0], radius, color);
    for (long i = 1; i < count; ++i)
        referenceSegment(bits, stride, width, height, points[i - 1], points[i], radius, color);
}

TEST(WideLine, SetsExactlyThePixelsOfThePlainRule) {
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
        const double radius = static_cast<double>(1 + rng() % 4) / 2.0;
        std::fill(expected.begin(), expected.end(), 0u);
        std::fill(actual.begin(), actual.end(), 0u);
        referencePolyline(expected.data(), W, W, H, pts, n, radius, 1u);
        fillRoundPolyline(actual.data(), W, W, H, pts, n, radius, 1u);
        ASSERT_TRUE(actual == expected) << "round " << round;
    }
}

}  // namespace
}  // namespace vx31
