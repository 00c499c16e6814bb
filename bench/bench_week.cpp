// SPDX-License-Identifier: Apache-2.0
// A week-long measurement (168 hours, about 1.2 million samples, made by the
// synthesizer the tool's `synth` command uses): opened from its file to the
// first drawn frame, the whole week drawn into the plot, and the memory the
// load holds at its peak. Drawing goes the way bench_graph.cpp draws: the
// Qt surface at 1920 x 1050, all four channels, zoom 1/2.
//
// The program counts the bytes it has allocated through operator new (every
// container, buffer and object of the reader and the record comes from
// there, the record's large arrays too), so a benchmark can tell the most
// the load held at once. Each run opens the week into fresh memory: the
// arrays of the run before are given back to the system first, as they
// would not exist yet for the first long measurement of a session.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "BenchGui.h"
#include "data/BinaryMeasurement.h"
#include "data/MovingAverage.h"
#include "data/SyntheticMeasurement.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "library/ListCommands.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "platform/qt/QtSurface.h"

namespace {

// Bytes live through operator new, and the most since the last reset. Each
// block carries the size asked for in front of it, so that the count is of
// the bytes asked for: the slack an aligned block leaves before itself is
// never touched and takes no memory.
std::atomic<int64_t> gLiveBytes{0};
std::atomic<int64_t> gPeakBytes{0};

struct Header {
    void* raw;     // what malloc or aligned_alloc gave
    size_t bytes;  // what was asked for
};
static_assert(sizeof(Header) <= 16);

void note(int64_t n) {
    const int64_t live = gLiveBytes.fetch_add(n, std::memory_order_relaxed) + n;
    int64_t peak = gPeakBytes.load(std::memory_order_relaxed);
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

// `align` at least 16: the header sits in the 16 bytes before the block.
void* allocate(std::size_t n, std::size_t align) {
    void* raw = align <= 16 ? std::malloc(n + 16) : std::aligned_alloc(align, (n + 2 * align - 1) / align * align);
    if (!raw) return nullptr;
    auto* block = static_cast<char*>(raw) + (align <= 16 ? 16 : align);
    new (block - 16) Header{raw, n};
    note(static_cast<int64_t>(n));
    return block;
}

void release(void* p) noexcept {
    if (!p) return;
    const Header h = *reinterpret_cast<Header*>(static_cast<char*>(p) - 16);
    gLiveBytes.fetch_sub(static_cast<int64_t>(h.bytes), std::memory_order_relaxed);
    std::free(h.raw);
}

std::size_t alignOf(std::align_val_t a) { return std::max<std::size_t>(16, static_cast<std::size_t>(a)); }

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n, 16)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 16); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 16); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = allocate(n, alignOf(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, alignOf(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, alignOf(a));
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

namespace {

using namespace vx31;

using bench::ensureGui;

struct WeekFixture {
    std::string dir;
    std::u16string path;
    ConsoleServices services;
    GraphGeometry geometry = computeGraphGeometry(clampScreenMetrics({1920, 1050, 20}));

    WeekFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vx31-week-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        // The 24-hour benchmark's four pauses and three restarts a day.
        SynthOptions o;
        o.hours = 168;
        o.seed = 2025;
        o.pauses = 28;
        o.restarts = 21;
        path = fromUtf8(dir + "/week.VMR");
        if (!services.writeNewFile(path, synthesizeBinaryMeasurement(o))) std::abort();
    }
    ~WeekFixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The load as the list's load command does it: the file, then the
    // device's archive folder.
    bool load(MeasurementRecord& record) {
        if (!readBinaryMeasurement(record, services, path).ok()) return false;
        ensureDeviceFolder(services, fromUtf8(dir), record.deviceId);
        return true;
    }
};

WeekFixture& week() {
    static WeekFixture f;
    return f;
}

int64_t arrayBytes(const MeasurementRecord& r) { return static_cast<int64_t>(sizeof(float)) * 9 * r.capacity; }

// The surfaces of the viewer's graph: they exist before a file is opened.
struct Screen {
    QtSurface buffer, window;
    explicit Screen(const GraphGeometry& g) : buffer(g.graphWidth, g.graphHeight), window(g.graphWidth, g.graphHeight) {
        clearGraphSurface(buffer);
    }
};

GraphView allChannels() {
    GraphView view;
    view.showOxHb = view.showDxHb = view.showToHb = view.showRso2 = 1;
    return view;
}

// Opening the week: into a record as the viewer holds it before (16384
// samples), the file read, the moving average N = 1, the first frame in the
// natural window. The record is made fresh for every run, so the arrays are
// allocated as they are for a measurement longer than any before.
void BM_WeekOpenToFirstFrame(benchmark::State& state) {
    ensureGui();
    WeekFixture& f = week();
    Screen screen(f.geometry);
    int64_t samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto record = std::make_unique<MeasurementRecord>();
        record->initialise();
        state.ResumeTiming();
        if (!f.load(*record)) state.SkipWithError("read failed");
        applyMovingAverage(*record, 1);
        GraphView view = allChannels();
        resetWindowAfterLoad(view, record->durationHalfSeconds, f.geometry.samplesPerWidth);
        const ViewSelection sel{0, 4};
        GraphRenderContext ctx{screen.buffer, &screen.window, *record, view, f.geometry, sel};
        renderGraph(ctx, advanceScreenView(view, f.geometry, sel, record->sampleCount));
        benchmark::DoNotOptimize(screen.window.image().constBits());
        samples = record->sampleCount;
        state.PauseTiming();
        record.reset();
        // The freed arrays go back to the system, so that every run takes
        // fresh pages as the first long measurement of a session does.
        ::malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_WeekOpenToFirstFrame)->Unit(benchmark::kMillisecond);

// The whole week stretched into the plot, each pixel column of a run
// reduced to four points, frame after frame.
void BM_WeekWholeInPlot(benchmark::State& state) {
    ensureGui();
    WeekFixture& f = week();
    Screen screen(f.geometry);
    MeasurementRecord record;
    record.initialise();
    if (!f.load(record)) state.SkipWithError("read failed");
    applyMovingAverage(record, 1);
    GraphView view = allChannels();
    view.windowStart = 0;
    view.windowEnd = record.sampleCount;
    const ViewSelection sel{0, 4};
    GraphRenderContext ctx{screen.buffer, &screen.window, record, view, f.geometry, sel};
    ctx.aggregateColumns = true;
    for (auto _ : state) {
        renderGraph(ctx, advanceScreenView(view, f.geometry, sel, record.sampleCount));
        benchmark::DoNotOptimize(screen.window.image().constBits());
    }
    state.counters["samples"] = static_cast<double>(view.windowEnd - view.windowStart);
}
BENCHMARK(BM_WeekWholeInPlot)->Unit(benchmark::kMillisecond);

// The load alone (file, device folder) into a fresh record, timed, with the
// most it held at once: the record's arrays (the old ones while they are
// still there) and whatever the reader allocates for the file, against the
// arrays the record ends with. A ratio of 1 means the load needs nothing
// beyond the arrays.
void BM_WeekLoadPeakMemory(benchmark::State& state) {
    WeekFixture& f = week();
    double worst = 0.0;
    int64_t finalBytes = 0, peakHeld = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto record = std::make_unique<MeasurementRecord>();
        record->initialise();
        const int64_t oldArrays = arrayBytes(*record);
        // Live bytes that are not the record's arrays: the level the load
        // starts from.
        const int64_t base = gLiveBytes.load() - oldArrays;
        gPeakBytes.store(gLiveBytes.load());
        state.ResumeTiming();
        if (!f.load(*record)) state.SkipWithError("read failed");
        state.PauseTiming();
        peakHeld = gPeakBytes.load() - base;
        finalBytes = arrayBytes(*record);
        worst = std::max(worst, static_cast<double>(peakHeld) / static_cast<double>(finalBytes));
        record.reset();
        ::malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["peak_per_arrays"] = worst;
    state.counters["peak_MB"] = static_cast<double>(peakHeld) / 1e6;
    state.counters["arrays_MB"] = static_cast<double>(finalBytes) / 1e6;
}
BENCHMARK(BM_WeekLoadPeakMemory)->Unit(benchmark::kMillisecond);

}  // namespace
