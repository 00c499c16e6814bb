#include "graph/PolylineBuffer.h"

#include <algorithm>

namespace vx31 {

PolylineBuffer& polylineBuffer() {
    static PolylineBuffer buffer;
    return buffer;
}

void RunWriter::begin(Point p) {
    end();
    open_ = true;
    count_ = 0;
    used_ = 0;
    column_ = false;
    collecting_ = kNoColumn;
    surface_.moveTo(p.x, p.y);
    add(p);
}

void RunWriter::addSlow(Point p) {
    if (!open_) {
        begin(p);
        return;
    }
    const int64_t seq = count_++;
    if (!aggregate_) {
        put(p);
        return;
    }
    emitColumn();
    column_ = true;
    first_ = low_ = high_ = last_ = {p, seq};
    collecting_ = p.x;
}

// What add() does point by point: the highest point is the first with the
// smallest y, the lowest the first with the largest, and the last is the
// last. Minimum and maximum come from a loop the compiler vectorises; only
// a new extreme is looked for again to find its first place.
void RunWriter::addColumn(int x, const int* ys, size_t n) {
    // The first point opens the column unless it is being collected (the
    // loop takes every point when columns are not reduced).
    size_t k = 0;
    while (k < n && x != collecting_) {
        add({x, ys[k]});
        ++k;
    }
    if (k == n) return;
    int smallest = ys[k], largest = ys[k];
    for (size_t j = k + 1; j < n; ++j) {
        smallest = std::min(smallest, ys[j]);
        largest = std::max(largest, ys[j]);
    }
    // Point j is the run's point `seq + j`.
    const int64_t seq = count_ - static_cast<int64_t>(k);
    auto firstOf = [&](int y) {
        const auto j = static_cast<int64_t>(std::find(ys + k, ys + n, y) - ys);
        return Tagged{{x, y}, seq + j};
    };
    if (smallest < high_.p.y) high_ = firstOf(smallest);
    if (largest > low_.p.y) low_ = firstOf(largest);
    last_ = {{x, ys[n - 1]}, seq + static_cast<int64_t>(n) - 1};
    count_ = seq + static_cast<int64_t>(n);
}

void RunWriter::emitColumn() {
    if (!column_) return;
    column_ = false;
    collecting_ = kNoColumn;
    // A column of one point (every column at the natural scale and closer).
    if (first_.seq == last_.seq) {
        put(first_.p);
        return;
    }
    Tagged pts[4] = {first_, low_, high_, last_};
    std::sort(pts, pts + 4, [](const Tagged& a, const Tagged& b) { return a.seq < b.seq; });
    for (int i = 0; i < 4; ++i)
        if (i == 0 || pts[i].seq != pts[i - 1].seq) put(pts[i].p);
}

void RunWriter::put(Point p) {
    if (used_ == buffer_.points.size()) drawBuffered();
    buffer_.points[used_++] = p;
}

void RunWriter::drawBuffered() {
    if (used_ > 0) surface_.polylineTo(buffer_.points.data(), used_);
    used_ = 0;
}

void RunWriter::end() {
    if (!open_) return;
    open_ = false;
    emitColumn();
    // A single point would draw a dot with a wide round pen; the run has no
    // line to show.
    if (count_ >= 2) drawBuffered();
    used_ = 0;
    count_ = 0;
}

}  // namespace vx31
