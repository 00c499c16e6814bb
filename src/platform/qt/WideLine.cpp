// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/WideLine.h"

#include <algorithm>
#include <cmath>

namespace vx31 {

namespace {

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

// The band of half-width r around the segment from (x0, y0) by (dx, dy):
// what its rows share, worked out once per segment.
struct Band {
    double x0, y0, dx, dy, len2, w;
    Band(double x0_, double y0_, double x1, double y1, double r)
        : x0(x0_), y0(y0_), dx(x1 - x0_), dy(y1 - y0_), len2(dx * dx + dy * dy), w(r * std::sqrt(len2)) {}

    // x-extent at row centre yc of the band (its points that project
    // inside the segment).
    void addTo(Span& s, double yc) const {
        if (len2 == 0) return;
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
};

// max(lo, min(hi, ceil(v))) and max(lo, min(hi, floor(v))) for finite v:
// inside the clamp the value fits a long, where truncation and one compare
// give the exact result without the library call.
long ceilWithin(double v, long lo, long hi) {
    if (!(v > static_cast<double>(lo))) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    const long t = static_cast<long>(v);  // towards zero: the ceiling below zero
    return t + (static_cast<double>(t) < v ? 1 : 0);
}

long floorWithin(double v, long lo, long hi) {
    if (!(v < static_cast<double>(hi))) return hi;
    if (v <= static_cast<double>(lo)) return lo;
    const long t = static_cast<long>(v);  // towards zero: the floor above zero
    return t - (static_cast<double>(t) > v ? 1 : 0);
}

void fillSegment(uint32_t* bits, long stride, int width, int height, PointF p0, PointF p1, double r, uint32_t color) {
    const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y;
    const double top = std::min(y0, y1) - r, bottom = std::max(y0, y1) + r;
    // Rows whose centre y + 0.5 lies in [top, bottom].
    const long rowFirst = ceilWithin(top - 0.5, 0, height);
    const long rowLast = floorWithin(bottom - 0.5, -1, height - 1);
    // A vertical segment (most of a whole day reduced to pixel columns) is
    // as wide as the pen on every row its band reaches, and the end disks
    // there are narrower: the span is [x0 - r, x0 + r] exactly (the band's
    // quotients are ±r·|dy|/dy, exact in floating point), so it is worked out
    // once. The rows beyond the band take the general way.
    const Band band(x0, y0, x1, y1, r);
    const double dy = band.dy;
    const bool vertical = x0 == x1 && dy != 0, horizontal = y0 == y1 && x0 != x1;
    const long bandFirst = vertical ? ceilWithin(x0 - r - 0.5, 0, width) : 0;
    const long bandLast = vertical ? floorWithin(x0 + r - 0.5, -1, width - 1) : -1;
    for (long row = rowFirst; row <= rowLast; ++row) {
        const double yc = static_cast<double>(row) + 0.5;
        long first, last;
        const double p = dy * (yc - y0);  // the band's projection test, as Band makes it
        if (vertical && p >= 0 && p <= dy * dy) {
            first = bandFirst;
            last = bandLast;
        } else if (horizontal) {
            // Both end disks have the same half-width h on this row, and the
            // band reaches exactly the rows the disks reach, lying between
            // them: [left end - h, right end + h], as the general way unites it.
            const double cy = yc - y0;
            const double q = r * r - cy * cy;
            if (q < 0) continue;
            const double hw = std::sqrt(q);
            first = ceilWithin(std::min(x0, x1) - hw - 0.5, 0, width);
            last = floorWithin(std::max(x0, x1) + hw - 0.5, -1, width - 1);
        } else {
            Span s;
            addDisk(s, x0, y0, yc, r);
            addDisk(s, x1, y1, yc, r);
            band.addTo(s, yc);
            if (s.empty()) continue;
            first = ceilWithin(s.lo - 0.5, 0, width);
            last = floorWithin(s.hi - 0.5, -1, width - 1);
        }
        if (first > last) continue;
        uint32_t* line = bits + row * stride;
        std::fill(line + first, line + last + 1, color);
    }
}

}  // namespace

void fillRoundPolyline(uint32_t* bits, long stride, int width, int height, const PointF* points, long count,
                       double radius, uint32_t color) {
    if (count <= 0 || width <= 0 || height <= 0) return;
    if (count == 1) {
        fillSegment(bits, stride, width, height, points[0], points[0], radius, color);
        return;
    }
    for (long i = 1; i < count; ++i) fillSegment(bits, stride, width, height, points[i - 1], points[i], radius, color);
}

void fillRoundPolyline(uint32_t* bits, long stride, int width, int height, const Point* points, long count,
                       double radius, uint32_t color) {
    if (count <= 0 || width <= 0 || height <= 0) return;
    // Integers convert to doubles exactly: the same pixels as before.
    const auto at = [](Point p) { return PointF{static_cast<double>(p.x), static_cast<double>(p.y)}; };
    if (count == 1) {
        fillSegment(bits, stride, width, height, at(points[0]), at(points[0]), radius, color);
        return;
    }
    for (long i = 1; i < count; ++i)
        fillSegment(bits, stride, width, height, at(points[i - 1]), at(points[i]), radius, color);
}

}  // namespace vx31
