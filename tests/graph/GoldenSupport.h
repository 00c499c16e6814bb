// SPDX-License-Identifier: Apache-2.0
#pragma once
// Fingerprints of drawings, for the golden tests that keep the screen graph
// and the printed page unchanged while their code moves: a hash of the
// pixels of a Qt surface, and a hash of the call list a recording surface
// kept (every call with the pen, font and colours in force).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/BinaryMeasurement.h"
#include "data/MeasurementRecord.h"
#include "data/MovingAverage.h"
#include "data/SyntheticMeasurement.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "graph/Navigation.h"
#include "platform/Text.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31::test {

class Fnv1a {
public:
    void add(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    void add(int64_t v) { add(&v, sizeof v); }
    void add(const std::string& s) {
        add(static_cast<int64_t>(s.size()));
        add(s.data(), s.size());
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

inline void addRgb(Fnv1a& h, Rgb c) { h.add(static_cast<int64_t>(c.r << 16 | c.g << 8 | c.b)); }

// Every recorded call in order, with everything it carries.
inline uint64_t callListHash(const RecordingSurface& s) {
    Fnv1a h;
    for (const DrawOp& op : s.ops) {
        h.add(static_cast<int64_t>(op.kind));
        h.add(static_cast<int64_t>(op.points.size()));
        for (const Point& p : op.points) {
            h.add(static_cast<int64_t>(p.x));
            h.add(static_cast<int64_t>(p.y));
        }
        for (int v : {op.x, op.y, op.w, op.h}) h.add(static_cast<int64_t>(v));
        addRgb(h, op.color);
        addRgb(h, op.bkColor);
        h.add(toUtf8(op.text));
        h.add(static_cast<int64_t>(op.pen.width));
        addRgb(h, op.pen.color);
        h.add(static_cast<int64_t>(op.font.height));
        h.add(static_cast<int64_t>(op.font.bold));
        h.add(toUtf8(op.font.face));
        h.add(static_cast<int64_t>(op.brush.has_value()));
        if (op.brush) addRgb(h, *op.brush);
    }
    return h.value();
}

// What a drawing leaves in the view for the next drawing, and the legend
// areas it drew for the pointer handling (none for a page).
inline void addView(Fnv1a& h, const GraphView& v, const std::array<Box, 4>& legend = {}) {
    for (int64_t x : {int64_t{v.windowStart}, int64_t{v.windowEnd}, int64_t{v.verticalOffset}, int64_t{v.showOxHb},
                      int64_t{v.showDxHb}, int64_t{v.showToHb}, int64_t{v.showRso2}})
        h.add(x);
    for (const Box& b : legend)
        for (int x : {b.left, b.top, b.right, b.bottom}) h.add(static_cast<int64_t>(x));
}

// The measurements of the golden tables: pauses and restarts within a
// morning, a night over midnight, and an empty record.
enum class GoldenFile { Morning, Midnight, Empty };

inline const MeasurementRecord& goldenRecord(GoldenFile f, int averageLength) {
    struct Entry {
        GoldenFile file;
        int average;
        MeasurementRecord record;
    };
    static std::vector<std::unique_ptr<Entry>> cache;
    for (const auto& e : cache)
        if (e->file == f && e->average == averageLength) return e->record;
    auto e = std::make_unique<Entry>();
    e->file = f;
    e->average = averageLength;
    e->record.initialise();
    if (f != GoldenFile::Empty) {
        SynthOptions o;
        o.hours = f == GoldenFile::Morning ? 3.0 : 9.0;
        o.seed = f == GoldenFile::Morning ? 7 : 3;
        o.pauses = f == GoldenFile::Morning ? 3 : 2;
        o.restarts = f == GoldenFile::Morning ? 4 : 3;
        o.crossMidnight = f == GoldenFile::Midnight;
        const auto bytes = synthesizeBinaryMeasurement(o);
        decodeBinaryMeasurement(e->record, bytes.data(), bytes.size());
        applyMovingAverage(e->record, averageLength);
    }
    cache.push_back(std::move(e));
    return cache.back()->record;
}

// One view of the golden tables. A window end of -1 means one plot width,
// -2 the whole measurement.
enum class GoldenDrag { None, Across, Down, Stretch };

struct GoldenView {
    GoldenFile file;
    ScreenMetrics screen;
    int32_t start, end;
    int zoom, average;
    int32_t offset;
    int shown;  // bits oxHb, dxHb, toHb, rSO2
    GoldenDrag drag = GoldenDrag::None;
};

inline GraphView goldenGraphView(const GoldenView& c, const MeasurementRecord& r, const GraphGeometry& g) {
    GraphView v;
    v.windowStart = c.start;
    v.windowEnd = c.end == -1 ? c.start + g.samplesPerWidth : c.end == -2 ? r.sampleCount : c.end;
    v.verticalOffset = c.offset;
    v.showOxHb = c.shown & 1;
    v.showDxHb = c.shown >> 1 & 1;
    v.showToHb = c.shown >> 2 & 1;
    v.showRso2 = c.shown >> 3 & 1;
    return v;
}

// A drag in progress whose movement no drawing has applied yet.
inline DragState goldenDrag(GoldenDrag d) {
    DragState s;
    if (d == GoldenDrag::None) return s;
    s.dragActive = 1;
    s.anchorX = s.lastMoveX = 600;
    s.anchorY = s.lastMoveY = 300;
    s.pointerX = d == GoldenDrag::Down ? 600 : 480;
    s.pointerY = d == GoldenDrag::Down ? 420 : 302;
    s.stretchMode = d == GoldenDrag::Stretch ? 1 : 0;
    return s;
}

inline std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace vx31::test
