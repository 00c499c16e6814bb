// SPDX-License-Identifier: Apache-2.0
#include "graph/PolylineBuffer.h"

#include <algorithm>

#include "graph/Avx2Clones.h"

namespace vx31 {

namespace {

// The least and greatest of n > 0 rows. Compiled twice like the trace's
// row loop: with AVX2 the compares are single instructions over eight rows.
VX31_AVX2_CLONES void rowExtremes(const int* ys, size_t n, int& smallest, int& largest) {
    int low = ys[0], high = ys[0];
    for (size_t k = 1; k < n; ++k) {
        low = std::min(low, ys[k]);
        high = std::max(high, ys[k]);
    }
    smallest = low;
    largest = high;
}

// The first place of y among the n rows (which hold it): sixteen rows at a
// time are compared without a branch for each.
size_t firstPlaceOf(const int* ys, size_t n, int y) {
    constexpr size_t kChunk = 16;
    size_t k = 0;
    for (; k + kChunk <= n; k += kChunk) {
        int found = 0;
        for (size_t j = 0; j < kChunk; ++j) found |= ys[k + j] == y;
        if (found) break;
    }
    while (k < n && ys[k] != y) ++k;
    return k;
}

}  // namespace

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
// last. Only a new extreme is looked for again to find its first place.
void RunWriter::addColumn(int x, const int* ys, size_t n) {
    // The first point opens the column unless it is being collected (the
    // loop takes every point when columns are not reduced).
    size_t k = 0;
    while (k < n && x != collecting_) {
        add({x, ys[k]});
        ++k;
    }
    if (k == n) return;
    int smallest = 0, largest = 0;
    rowExtremes(ys + k, n - k, smallest, largest);
    // Point j is the run's point `seq + j`.
    const int64_t seq = count_ - static_cast<int64_t>(k);
    auto firstOf = [&](int y) {
        const auto j = static_cast<int64_t>(k + firstPlaceOf(ys + k, n - k, y));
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
