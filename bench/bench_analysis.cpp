// SPDX-License-Identifier: Apache-2.0
// All desaturation statistics of a synthesized 24-hour measurement (172,800
// records with pauses and restarts), raw and with moving average 5 (the
// smoothing itself is done once, outside the timing, as the viewer does).
// Then the statistics of a week by phase, against the same without phases:
// what every phase shares is computed once, each phase walks its own samples.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchDay.h"
#include "analysis/RecordingClock.h"
#include "analysis/Statistics.h"
#include "data/BinaryMeasurement.h"
#include "data/MovingAverage.h"
#include "data/SyntheticMeasurement.h"
#include "markers/PhaseStatistics.h"

namespace {

using namespace vx31;

const MeasurementRecord& dayRecord() {
    static const MeasurementRecord rec = [] {
        MeasurementRecord r;
        bench::decodeDay(r, bench::synthesizedDay());
        applyMovingAverage(r, 5);
        return r;
    }();
    return rec;
}

void BM_StatisticsOfADay(benchmark::State& state) {
    const MeasurementRecord& rec = dayRecord();
    StatisticsSettings settings;
    settings.smoothing = Smoothing::clamped(static_cast<int>(state.range(0)));
    // A threshold inside the synthetic rSO2 range, so that there are runs
    // and events to walk through.
    settings.thresholdPercent = 65.0;
    for (auto _ : state) {
        MeasurementStatistics s = computeStatistics(rec, {0, rec.sampleCount}, settings);
        benchmark::DoNotOptimize(s);
    }
    state.counters["samples"] = rec.sampleCount;
}
BENCHMARK(BM_StatisticsOfADay)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// A synthesized week (168 hours, 28 pauses, 21 restarts, two of them back
// an hour and three hours), as the week of bench_week.
const MeasurementRecord& weekRecord() {
    static const MeasurementRecord rec = [] {
        SynthOptions o;
        o.hours = 168;
        o.seed = 11;
        o.pauses = 28;
        o.restarts = 21;
        o.stepsBack = {{30 * 7200, 3600}, {100 * 7200, 10800}};
        const std::vector<uint8_t> bytes = synthesizeBinaryMeasurement(o);
        MeasurementRecord r;
        r.initialise();
        if (!decodeBinaryMeasurement(r, bytes.data(), bytes.size())) std::abort();
        return r;
    }();
    return rec;
}

// `count` point markers spread evenly over the recording, or as many
// intervals of one second.
std::vector<Marker> spreadMarkers(const RecordingClock& clock, int count, bool intervals) {
    std::vector<Marker> markers;
    const int64_t end = clock.endHalfSeconds();
    for (int k = 0; k < count; ++k)
        markers.push_back({end * k / count + 1, intervals ? 2 : 0, "m" + std::to_string(k), false, ""});
    return markers;
}

// What `stats` does for a file: the clock, the excluded samples and the
// baseline, the whole recording; with `phases` also every phase.
void statsOf(const MeasurementRecord& rec, const std::vector<Marker>& markers, bool phases) {
    const RecordingClock clock(rec);
    StatisticsSettings settings;
    settings.thresholdPercent = 65.0;
    settings.excluded = excludedSamples(markers, clock);
    const RecordStatistics statistics(rec, clock, settings);
    MeasurementStatistics whole = statistics.of(SampleSet::of({0, rec.sampleCount}));
    benchmark::DoNotOptimize(whole);
    if (!phases) return;
    std::vector<PhaseStatistics> each = statisticsByPhase(statistics, markers, clock);
    benchmark::DoNotOptimize(each);
}

// The week with 2,000 point markers, without (0) and with (1) its phases.
void BM_WeekStatistics2000Markers(benchmark::State& state) {
    const MeasurementRecord& rec = weekRecord();
    const std::vector<Marker> markers = spreadMarkers(RecordingClock(rec), 2000, false);
    for (auto _ : state) statsOf(rec, markers, state.range(0) != 0);
    state.counters["samples"] = rec.sampleCount;
}
BENCHMARK(BM_WeekStatistics2000Markers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 200,000 intervals of one second over one hour, with their phases.
void BM_HourStatistics200kIntervals(benchmark::State& state) {
    static const MeasurementRecord hour = [] {
        SynthOptions o;
        o.hours = 1;
        o.seed = 12;
        const std::vector<uint8_t> bytes = synthesizeBinaryMeasurement(o);
        MeasurementRecord r;
        r.initialise();
        if (!decodeBinaryMeasurement(r, bytes.data(), bytes.size())) std::abort();
        return r;
    }();
    const std::vector<Marker> markers = spreadMarkers(RecordingClock(hour), 200000, true);
    for (auto _ : state) statsOf(hour, markers, state.range(0) != 0);
}
BENCHMARK(BM_HourStatistics200kIntervals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
