// SPDX-License-Identifier: Apache-2.0
// The EDF+ export as an analyst reads it in MNE-Python: with the "BAD"
// stretches left out, the rSO2 mean must be the viewer's statistics' mean
// (raw and with the moving average of 5), and every value kept must be the
// model's within half a quantisation step, in order, none lost and none
// added. Twelve synthesized recordings with pauses, restarts, midnight,
// restarts that go back in time and samples without rSO2.
//
// Needs /usr/bin/python3 with MNE-Python (Debian python3-mne); skipped with
// a message without it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "analysis/Statistics.h"
#include "data/BinaryMeasurement.h"
#include "data/DataTestSupport.h"
#include "data/MovingAverage.h"
#include "data/Smoothing.h"
#include "data/SyntheticMeasurement.h"
#include "interchange/EdfMeasurement.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

bool mneAvailable() {
    const std::string cmd = std::string(kPython) + " -c 'import mne' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

struct Recording {
    SynthOptions synth;
    int backwards = 0;    // restarts moved back in time, from the first
    int backSeconds = 0;  // by how much
    bool noRso2 = false;  // samples whose raw rSO2 is 0 or 0.005
};

uint8_t bcd(int v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); }
int unbcd(uint8_t b) { return (b >> 4) * 10 + (b & 15); }

// The synthesized file, with its first restarts (and every stamp after
// them) moved back on the clock, and some samples without rSO2.
std::vector<uint8_t> synthesize(const Recording& r) {
    auto bytes = synthesizeBinaryMeasurement(r.synth);
    int moved = 0;
    int shift = 0;
    for (size_t at = 32, k = 0; at + 16 <= bytes.size(); at += 16, ++k) {
        uint8_t* rec = bytes.data() + at;
        const bool stamped = rec[2] < 0x24 && rec[1] < 0x60 && rec[0] < 0x60 && (rec[3] == 0x00 || rec[3] == 0x80);
        if (stamped && rec[3] == 0x00 && k > 0 && moved < r.backwards) {
            ++moved;
            shift += r.backSeconds;
        }
        if (stamped && shift > 0) {
            const int t = ((unbcd(rec[2]) * 3600 + unbcd(rec[1]) * 60 + unbcd(rec[0]) - shift) % 86400 + 86400) % 86400;
            rec[2] = bcd(t / 3600), rec[1] = bcd(t / 60 % 60), rec[0] = bcd(t % 60);
        }
        if (r.noRso2 && k % 997 == 500) {
            const float fraction = k % 2 ? 0.0f : 0.00005f;  // 0 % and 0.005 %
            std::memcpy(rec + 4, &fraction, 4);
        }
    }
    return bytes;
}

SynthOptions synth(double hours, uint64_t seed, int pauses, int restarts, bool midnight) {
    SynthOptions o;
    o.hours = hours, o.seed = seed, o.pauses = pauses, o.restarts = restarts, o.crossMidnight = midnight;
    return o;
}

std::vector<double> readDoubles(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<double> v;
    double d;
    while (in.read(reinterpret_cast<char*>(&d), sizeof d)) v.push_back(d);
    return v;
}

TEST(EdfInMne, KeptSamplesAndTheirMeanAreTheViewersOwn) {
    if (!mneAvailable()) GTEST_SKIP() << "MNE-Python is not installed for " << kPython << " (Debian: python3-mne)";
    const Recording recordings[] = {
        {synth(0.5, 1, 0, 0, false)},
        {synth(1.0, 2, 3, 0, false)},
        {synth(1.0, 3, 0, 2, false)},
        {synth(1.0, 4, 2, 2, true)},
        {synth(2.0, 5, 5, 3, false), 0, 0, true},
        {synth(0.3, 6, 0, 0, true), 0, 0, true},
        {synth(1.0, 7, 0, 2, false), 1, 300},
        {synth(1.0, 8, 2, 3, true), 2, 900, true},
        {synth(1.5, 9, 4, 4, false), 2, 600},
        {synth(0.5, 10, 1, 1, false), 0, 0, true},
        {synth(3.0, 11, 6, 2, true), 1, 300, true},
        {synth(0.2, 12, 0, 1, false), 1, 150},
    };
    testing::TempDir dir;
    PosixFileSystem files;
    struct Export {
        std::vector<std::string> files;
        std::array<std::vector<double>, 4> model;  // the values of the samples with rSO2, in order
        double statisticsMean;
    };
    std::vector<Export> exports;
    int n = 0, backwardsFiles = 0;
    for (const auto& r : recordings) {
        ++n;
        const auto bytes = synthesize(r);
        for (const int average : {1, 5}) {
            MeasurementRecord record;
            record.initialise();
            ASSERT_TRUE(decodeBinaryMeasurement(record, bytes.data(), bytes.size()));
            const bool smoothed = average > 1;
            if (smoothed) applyMovingAverage(record, average);
            // The viewer's meaning of the moving average: 1 is the raw values.
            StatisticsSettings settings;
            settings.smoothing = *Smoothing::of(average);
            const auto stats = computeStatistics(record, {0, record.sampleCount}, settings);

            Export e;
            e.statisticsMean = stats.rso2.mean;
            const float* set[4] = {smoothed ? record.smoothRso2.data() : record.rawRso2.data(),
                                   smoothed ? record.smoothOxHb.data() : record.rawOxHb.data(),
                                   smoothed ? record.smoothDxHb.data() : record.rawDxHb.data(),
                                   smoothed ? record.smoothToHb.data() : record.rawToHb.data()};
            for (int32_t i = 0; i < record.sampleCount; ++i)
                if (hasRso2Data(record, i))
                    for (size_t c = 0; c < 4; ++c) e.model[c].push_back(set[c][static_cast<size_t>(i)]);
            ASSERT_EQ(static_cast<int64_t>(e.model[0].size()), stats.rso2.valid);

            const std::string name = dir.file("r" + std::to_string(n) + "-" + std::to_string(average) + ".edf");
            const auto result =
                writeMeasurementEdf(record, files, fromUtf8(name), EdfSettings{*Smoothing::of(average)});
            ASSERT_TRUE(result.ok) << name << ": " << result.error << result.cause.reason;
            for (const auto& p : result.written) e.files.push_back(toUtf8(p));
            backwardsFiles += static_cast<int>(result.written.size()) - 1;
            exports.push_back(std::move(e));
        }
    }
    EXPECT_GE(backwardsFiles, 10) << "the restarts moved back must make continuation files";

    std::string cmd = std::string(kPython) + " '" VX31_SOURCE_DIR "/tests/interchange/mne_read_edf.py'";
    for (const auto& e : exports)
        for (const auto& f : e.files) cmd += " '" + f + "'";
    ASSERT_EQ(std::system((cmd + " >'" + dir.file("mne.txt") + "'").c_str()), 0);

    for (const auto& e : exports) {
        std::array<std::vector<double>, 4> kept;
        for (const auto& f : e.files) {
            const auto d = readDoubles(f + ".omit");
            ASSERT_EQ(d.size() % 4, 0u);
            const size_t samples = d.size() / 4;
            for (size_t c = 0; c < 4; ++c)
                kept[c].insert(kept[c].end(), d.begin() + static_cast<long>(c * samples),
                               d.begin() + static_cast<long>((c + 1) * samples));
        }
        const std::string what = e.files.front();
        ASSERT_EQ(kept[0].size(), e.model[0].size()) << what;
        double sum = 0.0;
        for (double v : kept[0]) sum += v;
        const double mean = sum / static_cast<double>(kept[0].size());
        EXPECT_NEAR(mean, e.statisticsMean, e.statisticsMean * 1e-4) << what;  // within 0.01 %
        for (size_t c = 0; c < 4; ++c) {
            const double half = edfQuantisationStep(kEdfSignals[c]) / 2 * (1 + 1e-6);
            size_t wrong = 0;
            for (size_t k = 0; k < kept[c].size(); ++k)
                if (!(std::fabs(kept[c][k] - e.model[c][k]) <= half) && wrong++ < 3)
                    ADD_FAILURE() << what << " signal " << c << " sample " << k << ": " << kept[c][k] << " vs "
                                  << e.model[c][k];
            EXPECT_EQ(wrong, 0u) << what << " signal " << c;
        }
    }
}

// A file exported with a moving average must say so where MNE reads the
// header, and the raw one must say "none": with the prefiltering field blank
// both files looked alike. MNE must not take the words for a filter of its
// own (its low-pass stays the Nyquist frequency, 1 Hz).
TEST(EdfInMne, ThePrefilteringFieldTellsTheMovingAverage) {
    if (!mneAvailable()) GTEST_SKIP() << "MNE-Python is not installed for " << kPython << " (Debian: python3-mne)";
    testing::TempDir dir;
    PosixFileSystem files;
    const auto bytes = synthesizeBinaryMeasurement(synth(0.2, 21, 1, 0, false));
    MeasurementRecord record;
    record.initialise();
    ASSERT_TRUE(decodeBinaryMeasurement(record, bytes.data(), bytes.size()));
    applyMovingAverage(record, 5);
    const std::string raw = dir.file("raw.edf"), five = dir.file("five.edf");
    ASSERT_TRUE(writeMeasurementEdf(record, files, fromUtf8(raw), EdfSettings{Smoothing{}}).ok);
    ASSERT_TRUE(writeMeasurementEdf(record, files, fromUtf8(five), EdfSettings{*Smoothing::of(5)}).ok);
    const std::string out = dir.file("prefiltering.txt");
    const std::string cmd = std::string(kPython) + " '" VX31_SOURCE_DIR "/tests/interchange/mne_prefiltering.py' '" +
                            raw + "' '" + five + "' >'" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    const std::string many = "moving average 11 samples centred";
    EXPECT_EQ(text.str(),
              raw + "|1.0|none;none;none;none\n" + five + "|1.0|" + many + ";" + many + ";" + many + ";" + many + "\n");
}

}  // namespace
}  // namespace vx31
