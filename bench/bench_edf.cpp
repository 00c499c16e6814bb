// EDF+ export of the synthesized 24-hour measurement (172,800 records with
// pauses and restarts): the whole write as the viewer does it, and its
// steps (layout in memory, EDFlib encoding). --benchmark_repetitions=5.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchDay.h"
#include "interchange/EdfMeasurement.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace {

using namespace vx31;

struct EdfFixture {
    bench::TempFolder folder{"vx31-bench-edf"};
    const std::string& dir = folder.path();
    MeasurementRecord rec;
    ConsoleServices services;

    EdfFixture() { bench::decodeDay(rec, bench::synthesizedDay()); }
};

EdfFixture& edfFixture() {
    static EdfFixture f;
    return f;
}

// Layout, EDFlib into a memory file, then created under a temporary name,
// flushed to disk and linked into place by the safe file writer.
void BM_EdfWrite(benchmark::State& state) {
    auto& f = edfFixture();
    const std::u16string out = fromUtf8(f.dir + "/out.edf");
    size_t files = 0;
    for (auto _ : state) {
        const auto result = writeMeasurementEdf(f.rec, f.services, out, {});
        if (!result.ok) state.SkipWithError("write failed");
        state.PauseTiming();
        files = result.written.size();
        for (const auto& p : result.written) std::filesystem::remove(toUtf8(p));
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_EdfWrite)->Unit(benchmark::kMillisecond);

void BM_EdfLayoutInMemory(benchmark::State& state) {
    auto& f = edfFixture();
    for (auto _ : state) benchmark::DoNotOptimize(planEdfParts(f.rec, false));
}
BENCHMARK(BM_EdfLayoutInMemory)->Unit(benchmark::kMillisecond);

void BM_EdfEncode(benchmark::State& state) {
    auto& f = edfFixture();
    const auto parts = planEdfParts(f.rec, false);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& p : parts) bytes += encodeEdfPart(f.rec, p).value_or(std::vector<uint8_t>{}).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EdfEncode)->Unit(benchmark::kMillisecond);

}  // namespace
