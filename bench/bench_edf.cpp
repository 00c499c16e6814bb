// SPDX-License-Identifier: Apache-2.0
// EDF+ export of the synthesized 24-hour measurement (172,800 records with
// pauses and restarts): the whole write as the viewer does it, its steps
// (layout in memory, encoding), and two measures to hold it against in the
// same run: the safe writer creating and flushing the same bytes, and a
// plain numpy writer of the same layout (bench/edf_numpy_writer.py, run with
// /usr/bin/python3; skipped when numpy is missing). --benchmark_repetitions=5.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

void removeAll(const std::vector<std::u16string>& paths) {
    for (const auto& p : paths) std::filesystem::remove(toUtf8(p));
}

// Layout, encoding into memory, then created under a temporary name,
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
        removeAll(result.written);
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_EdfWrite)->Unit(benchmark::kMillisecond);

// The measure of BM_EdfWrite: the safe writer alone with the finished bytes.
void BM_EdfBytesWriteAndFlush(benchmark::State& state) {
    auto& f = edfFixture();
    std::vector<std::vector<uint8_t>> encoded;
    for (const auto& p : planEdfParts(f.rec, false))
        encoded.push_back(encodeEdfPart(f.rec, p, smoothingPrefiltering(Smoothing{})).value());
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::u16string> made;
        bytes = 0;
        for (size_t n = 0; n < encoded.size(); ++n) {
            const std::u16string out = fromUtf8(f.dir + "/bytes-" + std::to_string(n) + ".edf");
            if (!f.services.writeNewFile(out, encoded[n])) state.SkipWithError("write failed");
            made.push_back(out);
            bytes += encoded[n].size();
        }
        state.PauseTiming();
        removeAll(made);
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EdfBytesWriteAndFlush)->Unit(benchmark::kMillisecond);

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
        for (const auto& p : parts)
            bytes +=
                encodeEdfPart(f.rec, p, smoothingPrefiltering(Smoothing{})).value_or(std::vector<uint8_t>{}).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EdfEncode)->Unit(benchmark::kMillisecond);

// The first file of the day for the numpy writer: the header as the C++
// encoder makes it, the physical values on the grid (NaN: no data) and the
// annotations. Its time is the median the script measures itself, from the
// values in memory to the file flushed to disk; its file must equal ours.
void BM_EdfNumpyWriter(benchmark::State& state) {
    auto& f = edfFixture();
    if (std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") != 0) {
        state.SkipWithError("numpy for /usr/bin/python3 is missing (Debian: python3-numpy)");
        return;
    }
    const auto part = planEdfParts(f.rec, false).front();
    const auto ours = encodeEdfPart(f.rec, part, smoothingPrefiltering(Smoothing{})).value();
    const size_t headerBytes = 256 * 6, records = part.digital[0].size() / kEdfSlotsPerRecord;
    const auto annotationBytes = static_cast<int64_t>((ours.size() - headerBytes) / records - 8 * kEdfSlotsPerRecord);
    const std::string input = f.dir + "/numpy-input", out = f.dir + "/numpy.edf";
    {
        std::ofstream in(input, std::ios::binary);
        const auto put = [&](const void* p, size_t n) {
            in.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
        };
        const int64_t head[3] = {static_cast<int64_t>(headerBytes), kEdfRecordSeconds, annotationBytes};
        put(head, sizeof head);
        put(ours.data(), headerBytes);
        const auto slots = static_cast<int64_t>(part.digital[0].size());
        put(&slots, sizeof slots);
        for (size_t c = 0; c < 4; ++c) {
            const double step = edfQuantisationStep(kEdfSignals[c]);
            for (const int16_t d : part.digital[c]) {
                const double v = d == kEdfDigitalMin ? NAN : kEdfSignals[c].physicalMin + (d - kEdfDigitalMin) * step;
                put(&v, sizeof v);
            }
        }
        for (const auto& a : part.annotations)
            in << a.onsetHalfSeconds << ' ' << a.durationHalfSeconds << ' ' << a.text << '\n';
    }
    const std::string cmd = "/usr/bin/python3 '" VX31_BENCH_DIR "/edf_numpy_writer.py' '" + input + "' '" + out + "' 5";
    for (auto _ : state) {
        FILE* p = ::popen(cmd.c_str(), "r");
        double ms = -1;
        if (!p || std::fscanf(p, "%lf", &ms) != 1) ms = -1;
        if (p) ::pclose(p);
        if (ms < 0) {
            state.SkipWithError("the numpy writer failed");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    std::ifstream written(out, std::ios::binary);
    const std::vector<uint8_t> theirs((std::istreambuf_iterator<char>(written)), {});
    if (theirs != ours) state.SkipWithError("the numpy writer's file differs from the export's");
    std::filesystem::remove(out);
    std::filesystem::remove(input);
}
BENCHMARK(BM_EdfNumpyWriter)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
