// SPDX-License-Identifier: Apache-2.0
// A file cut short (a card pulled mid-copy) reads without a fault; only the
// completeness verdict tells it from the whole recording. Every complete
// file must say complete, whatever its pauses, restarts and clock steps.

#include <filesystem>

#include "DataTestSupport.h"
#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/SyntheticMeasurement.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31 {
namespace {

using testing::BinaryBuilder;
using testing::freshRecord;

Completeness decoded(const std::vector<uint8_t>& bytes) {
    auto rec = freshRecord();
    EXPECT_TRUE(decodeBinaryMeasurement(rec, bytes.data(), bytes.size()));
    return rec.completeness;
}

std::vector<uint8_t> firstBytes(std::vector<uint8_t> bytes, size_t n) {
    bytes.resize(n);
    return bytes;
}

SynthOptions hours(double h) {
    SynthOptions o;
    o.hours = h;
    return o;
}

// Guards against complete recordings reported as cut: a pause's break
// samples, a restart's jump forward and a clock set back all move the last
// sample's time away from the sample count.
TEST(Completeness, EveryCompleteSynthesizedFileSaysComplete) {
    struct Case {
        const char* name;
        SynthOptions options;
    };
    auto with = [](SynthOptions o, auto change) {
        change(o);
        return o;
    };
    const Case cases[] = {
        {"plain", hours(0.5)},
        {"one record", hours(0.0001)},
        {"pauses", with(hours(1), [](SynthOptions& o) { o.pauses = 8; })},
        {"restarts", with(hours(1), [](SynthOptions& o) { o.restarts = 8; })},
        {"pauses and restarts", with(hours(2), [](SynthOptions& o) { o.pauses = 5, o.restarts = 5, o.seed = 7; })},
        {"over midnight", with(hours(3), [](SynthOptions& o) { o.crossMidnight = true, o.pauses = 3; })},
        {"clock set back 1 s, 30 min, 3 h", with(hours(4),
                                                 [](SynthOptions& o) {
                                                     o.stepsBack = {{100, 1}, {2000, 1800}, {20000, 10800}};
                                                 })},
        {"clock set back before the start", with(hours(0.5),
                                                 [](SynthOptions& o) {
                                                     o.stepsBack = {{1000, 7200}};
                                                 })},
        {"clock set back as the last record", with(hours(0.1),
                                                   [](SynthOptions& o) {
                                                       o.stepsBack = {{719, 600}};
                                                   })},
        {"unstamped first record, header later",
         with(hours(0.5), [](SynthOptions& o) { o.unstampedFirstHeaderLater = 90; })},
        {"unstamped first record, then a restart",
         with(hours(0.5), [](SynthOptions& o) { o.unstampedFirstHeaderLater = 90, o.restarts = 2; })},
        {"thirty hours over midnight with pauses",
         with(hours(30), [](SynthOptions& o) { o.crossMidnight = true, o.pauses = 4, o.restarts = 2; })},
    };
    for (const auto& c : cases) {
        for (uint64_t seed : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            SynthOptions o = c.options;
            o.seed += seed;
            const Completeness v = decoded(synthesizeBinaryMeasurement(o));
            EXPECT_TRUE(v.complete);
            EXPECT_EQ(v.trailingBytes, 0);
        }
    }
}

// Guards against a cut file passing for a whole one, and against the
// numbers the tool and the folder table print being wrong.
TEST(Completeness, CutFilesSayIncompleteWithTheirNumbers) {
    const auto half = synthesizeBinaryMeasurement(hours(0.5));  // 3600 records
    auto paused = hours(1);
    paused.pauses = 6;
    paused.restarts = 3;
    const auto busy = synthesizeBinaryMeasurement(paused);
    auto night = hours(4);
    night.crossMidnight = true;
    const auto overMidnight = synthesizeBinaryMeasurement(night);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t samples;
        int64_t trailingBytes;
    };
    const Case cases[] = {
        {"cut inside a record", firstBytes(half, 32 + 310 * 16 + 5), 310, 5},
        {"cut inside the last record", firstBytes(half, half.size() - 1), 3599, 15},
        {"cut at a record boundary", firstBytes(half, 32 + 310 * 16), 310, 0},
        {"cut three records before the end", firstBytes(half, half.size() - 3 * 16), 3597, 0},
        {"cut with pauses and restarts behind it", firstBytes(busy, busy.size() / 2 / 16 * 16), -1, 0},
        {"cut before midnight of a night", firstBytes(overMidnight, 32 + 100 * 16), 100, 0},
        {"an empty body", firstBytes(half, 32), 0, 0},
        {"cut inside the header", firstBytes(half, 20), 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = freshRecord();
        ASSERT_TRUE(decodeBinaryMeasurement(rec, c.bytes.data(), c.bytes.size()));
        const Completeness& v = rec.completeness;
        EXPECT_FALSE(v.complete);
        if (c.samples >= 0) {
            EXPECT_EQ(v.samples, c.samples);
        }
        EXPECT_EQ(v.samples, rec.sampleCount);
        EXPECT_EQ(v.trailingBytes, c.trailingBytes);
        EXPECT_EQ(v.expectedHalfSeconds, rec.durationHalfSeconds);
    }
    EXPECT_EQ(decoded(half).expectedHalfSeconds, 3598);
}

// The reader that goes through the file system in pieces gives the same
// verdict as the decoder of bytes in memory, for the example files too.
TEST(Completeness, ExamplesAreCompleteAndTheirCutCopiesAreNot) {
    testing::TempDir dir;
    ScriptedServices services;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VX31_SOURCE_DIR) + "/examples")) {
        const std::string name = entry.path().filename().string();
        const MeasurementKind kind = measurementKindOf(fromUtf8(name));
        if (kind == MeasurementKind::None) continue;
        SCOPED_TRACE(name);
        auto read = [&](const std::u16string& path) {
            auto rec = freshRecord();
            const ReadResult r = kind == MeasurementKind::Binary ? readBinaryMeasurement(rec, services, path)
                                                                 : readCsvMeasurement(rec, services, path);
            EXPECT_TRUE(r.ok());
            return rec.completeness;
        };
        EXPECT_TRUE(read(fromUtf8(entry.path().string())).complete);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        const Completeness cut = read(dir.write("cut-" + name, firstBytes(bytes, 5000)));
        EXPECT_FALSE(cut.complete);
        EXPECT_GT(cut.trailingBytes, 0);
    }
}

// A CSV file is judged only by what its lines show: a last line without
// its line end (which is not read) or a header cut short. Rows left out of
// an edited table are no fault.
TEST(Completeness, CsvCutMidRowOnly) {
    // Code page 932, as the device writes it; the literals are split where a
    // digit follows an escape.
    const std::string head =
        "VX31,ID 0000000012345,\x91\xaa\x92\xe8\x93\xfa\x8e\x9e,2020\x94\x4e,01\x8c\x8e"
        "02\x93\xfa,13\x8e\x9e"
        "52\x95\xaa"
        "03\r\n"
        ",,x,,,14\x8e\x9e"
        "32\x95\xaa"
        "35\r\n"
        "\x91\xaa\x92\xe8\x8e\x9e\x8d\x8f,x,rSO2[%],oxHb[Index],dxHb[Index],toHb[Index]\r\n";
    const std::string row = "13:52:03,00:00:00,65.07,0.47232,0.26041,0.73273\r\n";
    struct Case {
        const char* name;
        std::string text;
        bool complete;
        int64_t trailingBytes;
    };
    const Case cases[] = {
        {"whole rows, far fewer than the header's times", head + row + row, true, 0},
        {"no rows at all", head, true, 0},
        {"trailing blanks and an end-of-file mark", head + row + " \x1a", true, 0},
        {"last row cut mid-row", head + row + "13:52:04,00:00:01,64.9", false, 22},
        {"header cut short", head.substr(0, 70), false, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = freshRecord();
        ASSERT_EQ(decodeCsvMeasurement(rec, reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size()),
                  ReadFailure::None);
        EXPECT_EQ(rec.completeness.complete, c.complete);
        EXPECT_EQ(rec.completeness.trailingBytes, c.trailingBytes);
        EXPECT_EQ(rec.completeness.samples, rec.sampleCount);
    }
}

}  // namespace
}  // namespace vx31
