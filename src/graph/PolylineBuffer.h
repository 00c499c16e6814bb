// SPDX-License-Identifier: Apache-2.0
#pragma once
// Batching the points of one trace run into a single connected-line call.
// The screen graph and the printed page share the one point buffer.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/DrawingSurface.h"

namespace vx31 {

constexpr size_t kPolylineBufferPoints = 65535;

struct PolylineBuffer {
    std::array<Point, kPolylineBufferPoints> points;
};

// The shared buffer (static storage; holds nothing between calls).
PolylineBuffer& polylineBuffer();

// Draws one run of points as one connected line from its first point: the
// first point is moved to and collected like every other, and the line is
// drawn when the run ends. A run of a single point draws nothing. A run
// longer than the buffer is drawn in pieces that continue from the last
// point drawn, so the line stays connected.
//
// With `aggregateColumns`, consecutive points on the same pixel column are
// reduced to the first, lowest, highest and last of them, in their order
// along the run. The line through the reduced points covers the same pixels
// (inside a column the full line only goes up and down between the lowest
// and highest point, and the joints to the neighbouring columns are kept),
// while a whole day squeezed into the plot needs a few thousand points
// instead of a few hundred thousand.
class RunWriter {
public:
    RunWriter(DrawingSurface& surface, PolylineBuffer& buffer, bool aggregateColumns = true)
        : surface_(surface), buffer_(buffer), aggregate_(aggregateColumns) {}
    ~RunWriter() { end(); }

    RunWriter(const RunWriter&) = delete;
    RunWriter& operator=(const RunWriter&) = delete;

    // Starts a run at p (ends any run in progress).
    void begin(Point p);
    // Appends p to the run in progress (starts one when none is).
    void add(Point p) {
        // Fast path: another point on the pixel column being collected.
        if (p.x == collecting_) {
            const int64_t seq = count_++;
            // y grows downward: the lowest value is the largest y.
            if (p.y < high_.p.y) high_ = {p, seq};
            if (p.y > low_.p.y) low_ = {p, seq};
            last_ = {p, seq};
            return;
        }
        addSlow(p);
    }
    // Appends the n points (x, ys[k]) in order, as add() would one by one,
    // taking those on the column being collected together: for stretches
    // of a run without breaks or anchors, where a whole week squeezed into
    // the plot puts hundreds of points on every column.
    void addColumn(int x, const int* ys, size_t n);
    // Ends the run in progress and draws it.
    void end();
    bool open() const { return open_; }

private:
    struct Tagged {
        Point p;
        int64_t seq = 0;
    };
    void addSlow(Point p);
    void put(Point p);  // into the buffer, drawing a full buffer
    void emitColumn();  // the pending column's reduced points
    void drawBuffered();

    DrawingSurface& surface_;
    PolylineBuffer& buffer_;
    bool aggregate_;
    bool open_ = false;
    size_t used_ = 0;
    int64_t count_ = 0;  // points of the run so far
    bool column_ = false;
    Tagged first_, low_, high_, last_;
    // The x of the pixel column being collected, kNoColumn (no x at all)
    // while none is (no run, no column yet, or no reduction): one compare
    // per point on the fast path instead of four.
    static constexpr int64_t kNoColumn = INT64_MIN;
    int64_t collecting_ = kNoColumn;
};

}  // namespace vx31
