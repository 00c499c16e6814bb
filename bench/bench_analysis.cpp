// All desaturation statistics of a synthesized 24-hour measurement (172,800
// records with pauses and restarts), raw and with moving average 5 (the
// smoothing itself is done once, outside the timing, as the viewer does).

#include <benchmark/benchmark.h>

#include "BenchDay.h"
#include "analysis/Statistics.h"
#include "data/MovingAverage.h"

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

}  // namespace
