// SPDX-License-Identifier: Apache-2.0
// Measurement files on a synthesized 24-hour measurement (172,800 records
// with pauses and restarts): binary read, CSV write (to disk and formatting
// in memory), CSV read and the moving average with N = 30, also with each of
// its kernels. Run with --benchmark_repetitions=9 for medians.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDay.h"
#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/MovingAverage.h"
#include "data/SyntheticMeasurement.h"
#include "library/ListCommands.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace {

using namespace vx31;

// Times reading, writing and smoothing one synthesized day, from files and from memory. A single
// fixture, built on first use, holds that day as binary and CSV bytes and as two files with the
// same contents in a temporary folder. The file benchmarks go through its services and paths, the
// in-memory ones take its byte vectors, so the gap between such a pair is roughly the cost of file
// handling. Benchmarks that need a decoded day as input get their own record, while the read
// benchmarks decode into one record again and again.
struct Fixture {
    bench::TempFolder folder{"vx31-bench"};
    // Refers into `folder`, so `folder` must stay declared first: members are initialised in
    // declaration order.
    const std::string& dir = folder.path();
    std::vector<uint8_t> binary = bench::synthesizedDay();
    std::vector<uint8_t> csv;
    std::u16string binaryPath, csvPath;
    ConsoleServices services;

    Fixture() {
        binaryPath = fromUtf8(dir + "/day.VMR");
        services.writeNewFile(binaryPath, binary);
        MeasurementRecord rec;
        bench::decodeDay(rec, binary);
        // Formatted from the decoded binary, so both files describe the same measurement.
        csv = formatMeasurementCsv(rec, false, 1);
        csvPath = fromUtf8(dir + "/day.csv");
        services.writeNewFile(csvPath, csv);
    }
};

Fixture& fixture() {
    // Built by the first caller and kept until the process exits, when the folder is removed.
    // Benchmarks reach it before their timed loop, so the setup stays out of the figures.
    static Fixture f;
    return f;
}

// A fresh record for each call, so smoothing one leaves the other benchmarks' input unchanged.
MeasurementRecord loaded() {
    MeasurementRecord rec;
    rec.initialise();
    decodeBinaryMeasurement(rec, fixture().binary.data(), fixture().binary.size());
    return rec;
}

// The whole read as the viewer does it: file, decode, device folder check.
void BM_BinaryRead(benchmark::State& state) {
    auto& f = fixture();
    MeasurementRecord rec;
    rec.initialise();
    for (auto _ : state) {
        // The folder check needs the device ID that the read fills in, so it follows only a
        // successful read.
        if (readBinaryMeasurement(rec, f.services, f.binaryPath).ok())
            ensureDeviceFolder(f.services, fromUtf8(f.dir), rec.deviceId);
        benchmark::DoNotOptimize(rec.sampleCount);
    }
    state.counters["samples"] = rec.sampleCount;
}
BENCHMARK(BM_BinaryRead)->Unit(benchmark::kMillisecond);

void BM_BinaryDecodeFromMemory(benchmark::State& state) {
    auto& f = fixture();
    MeasurementRecord rec;
    rec.initialise();
    for (auto _ : state) {
        decodeBinaryMeasurement(rec, f.binary.data(), f.binary.size());
        benchmark::DoNotOptimize(rec.sampleCount);
    }
}
BENCHMARK(BM_BinaryDecodeFromMemory)->Unit(benchmark::kMillisecond);

// Format, create under a temporary name, flush to disk, link into place.
void BM_CsvWrite(benchmark::State& state) {
    auto& f = fixture();
    const auto rec = loaded();
    const std::u16string out = fromUtf8(f.dir + "/out.csv");
    for (auto _ : state) {
        if (!writeMeasurementCsv(rec, f.services, out, false, 1)) state.SkipWithError("write failed");
        // Removing the file untimed lets the next iteration create it anew under the same name.
        state.PauseTiming();
        std::filesystem::remove(toUtf8(out));
        state.ResumeTiming();
    }
    // The fixture's CSV comes from the same day with the same arguments (false, 1), so its size
    // stands for the file written here.
    state.counters["bytes"] = static_cast<double>(f.csv.size());
}
BENCHMARK(BM_CsvWrite)->Unit(benchmark::kMillisecond);

void BM_CsvFormatInMemory(benchmark::State& state) {
    const auto rec = loaded();
    // The formatted result is a temporary, so freeing it is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(formatMeasurementCsv(rec, false, 1));
}
BENCHMARK(BM_CsvFormatInMemory)->Unit(benchmark::kMillisecond);

void BM_CsvRead(benchmark::State& state) {
    auto& f = fixture();
    MeasurementRecord rec;
    rec.initialise();
    for (auto _ : state) {
        readCsvMeasurement(rec, f.services, f.csvPath);
        benchmark::DoNotOptimize(rec.sampleCount);
    }
    state.counters["samples"] = rec.sampleCount;
}
BENCHMARK(BM_CsvRead)->Unit(benchmark::kMillisecond);

void BM_CsvDecodeFromMemory(benchmark::State& state) {
    auto& f = fixture();
    MeasurementRecord rec;
    rec.initialise();
    for (auto _ : state) {
        decodeCsvMeasurement(rec, f.csv.data(), f.csv.size());
        benchmark::DoNotOptimize(rec.sampleCount);
    }
}
BENCHMARK(BM_CsvDecodeFromMemory)->Unit(benchmark::kMillisecond);

void BM_MovingAverage(benchmark::State& state) {
    auto rec = loaded();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        applyMovingAverage(rec, n);
        benchmark::DoNotOptimize(rec.smoothOxHb.data());
    }
}
BENCHMARK(BM_MovingAverage)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

// N = 30 with each kernel: 0 scalar reference, 1 SSE2, 2 AVX2.
void BM_MovingAverageKernel(benchmark::State& state) {
    auto rec = loaded();
    const auto kernel = static_cast<SmoothingKernel>(state.range(0));
    // An error set before the loop keeps its body from running, so an unavailable kernel is never
    // called.
    if (!smoothingKernelAvailable(kernel)) state.SkipWithError("kernel not available");
    for (auto _ : state) {
        applyMovingAverageWith(rec, 30, kernel);
        benchmark::DoNotOptimize(rec.smoothOxHb.data());
    }
}
BENCHMARK(BM_MovingAverageKernel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
