// The EDF+ export, read back with EDFlib's reader: values within one
// quantisation step, every sample at its time of day, the annotations, and
// the continuation files of a restart that goes back in time.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "data/DataTestSupport.h"
#include "interchange/EdfFlush.h"
#include "interchange/EdfMeasurement.h"
#include "interchange/EdfReadBack.h"
#include "interchange/EdfScratchFile.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;
using testing::ReadAnnotation;
using testing::readEdf;

// One sample as the readers store it; oxHb < 0 is a break sample.
struct Sample {
    int32_t time = -1;  // time of day in seconds for an anchor
    float rso2 = 70.0f, ox = 0.55f, dx = 0.25f;
};

Sample at(int32_t h, int32_t m, int32_t s) { return Sample{h * 3600 + m * 60 + s}; }
Sample breakSample() { return Sample{-1, -1.0f, -1.0f, -1.0f}; }

class EdfMeasurementTest : public ::testing::Test {
protected:
    EdfMeasurementTest() {
        record.initialise();
        record.deviceId = u"0000000012345";
        record.startYear = 24, record.startMonth = 2, record.startDay = 28;
    }

    // Fills the record; sample k's values vary with k so that misplaced
    // samples show. The first sample's time is the header's start time.
    void fill(std::vector<Sample> samples) {
        const int32_t t0 = samples.at(0).time;
        record.startHour = t0 / 3600, record.startMinute = t0 / 60 % 60, record.startSecond = t0 % 60;
        record.sampleCount = static_cast<int32_t>(samples.size());
        record.durationHalfSeconds = 2 * record.sampleCount;
        for (size_t k = 0; k < samples.size(); ++k) {
            const auto& s = samples[k];
            const bool data = s.ox >= 0.0f;
            record.sampleTime[k] = s.time;
            record.rawRso2[k] = data ? s.rso2 + 0.01f * static_cast<float>(k % 97) : s.rso2;
            record.rawOxHb[k] = data ? s.ox + 0.001f * static_cast<float>(k % 89) : s.ox;
            record.rawDxHb[k] = data ? s.dx - 0.0007f * static_cast<float>(k % 83) : s.dx;
            record.rawToHb[k] = data ? record.rawOxHb[k] + record.rawDxHb[k] : 0.0f;
            record.smoothRso2[k] = record.rawRso2[k] - 1.0f;
            record.smoothOxHb[k] = record.rawOxHb[k] / 2;
            record.smoothDxHb[k] = record.rawDxHb[k] / 2;
            record.smoothToHb[k] = record.smoothOxHb[k] + record.smoothDxHb[k];
        }
    }
    // n continuation samples.
    static std::vector<Sample> run(size_t n) { return std::vector<Sample>(n); }
    static std::vector<Sample> join(std::initializer_list<std::vector<Sample>> pieces) {
        std::vector<Sample> all;
        for (const auto& p : pieces) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    std::u16string path(const std::string& name) const { return fromUtf8((dir / name).string()); }
    EdfWriteResult write(const std::string& name, bool smoothed = false) {
        return writeMeasurementEdf(record, files, path(name), EdfSettings{smoothed});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(dir)) all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    // Sample k of the record must be at `slot` (half seconds) of the file.
    void expectSampleAt(const testing::ReadEdf& edf, int32_t k, size_t slot, bool smoothed = false) {
        const auto i = static_cast<size_t>(k);
        const float values[4] = {
            smoothed ? record.smoothRso2[i] : record.rawRso2[i], smoothed ? record.smoothOxHb[i] : record.rawOxHb[i],
            smoothed ? record.smoothDxHb[i] : record.rawDxHb[i], smoothed ? record.smoothToHb[i] : record.rawToHb[i]};
        for (int s = 0; s < 4; ++s) {
            const double step = edfQuantisationStep(kEdfSignals[static_cast<size_t>(s)]);
            ASSERT_LT(slot, edf.physical[s].size());
            EXPECT_NEAR(edf.physical[s][slot], values[s], step * 1.001) << "sample " << k << " signal " << s;
        }
    }
    static void expectNoData(const testing::ReadEdf& edf, size_t from, size_t to) {
        for (int s = 0; s < 4; ++s)
            for (size_t slot = from; slot < to; ++slot) ASSERT_EQ(edf.digital[s][slot], -32768) << slot;
    }

    testing::TempDir temp;
    const fs::path dir{temp.path()};
    PosixFileSystem files;
    MeasurementRecord record;
};

TEST_F(EdfMeasurementTest, HeaderSignalsAndValuesOfAnUninterruptedMeasurement) {
    fill(join({{at(10, 20, 30)}, run(120)}));
    const auto result = write("plain.edf");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.written, std::vector<std::u16string>{path("plain.edf")});

    const auto edf = readEdf((dir / "plain.edf").string());
    ASSERT_TRUE(edf.ok);
    EXPECT_EQ(edf.hdr.filetype, EDFLIB_FILETYPE_EDFPLUS);
    EXPECT_EQ(edf.hdr.edfsignals, 4);
    EXPECT_EQ(edf.hdr.datarecord_duration, 10000000);
    EXPECT_EQ(edf.hdr.datarecords_in_file, 61);  // 121 samples and half a second of padding
    EXPECT_EQ(std::vector<int>({edf.hdr.startdate_year, edf.hdr.startdate_month, edf.hdr.startdate_day,
                                edf.hdr.starttime_hour, edf.hdr.starttime_minute, edf.hdr.starttime_second}),
              std::vector<int>({2024, 2, 28, 10, 20, 30}));
    EXPECT_STREQ(edf.hdr.equipment, "VX31");
    EXPECT_STREQ(edf.hdr.recording_additional, "0000000012345");
    const char* labels[] = {"rSO2", "oxHb", "dxHb", "toHb"};
    for (int s = 0; s < 4; ++s) {
        EXPECT_STREQ(edf.signal(s).label, labels[s]);
        EXPECT_EQ(edf.signal(s).smp_in_datarecord, 2);
        EXPECT_EQ(edf.signal(s).dig_min, -32768);
        EXPECT_EQ(edf.signal(s).dig_max, 32767);
        EXPECT_DOUBLE_EQ(edf.signal(s).phys_min, kEdfSignals[static_cast<size_t>(s)].physicalMin);
        EXPECT_DOUBLE_EQ(edf.signal(s).phys_max, kEdfSignals[static_cast<size_t>(s)].physicalMax);
        EXPECT_LE(edfQuantisationStep(kEdfSignals[static_cast<size_t>(s)]), s == 0 ? 0.002 : 0.0001);
    }
    EXPECT_STREQ(edf.signal(0).physdimension, "%");
    for (int32_t k = 0; k < record.sampleCount; ++k) expectSampleAt(edf, k, static_cast<size_t>(k));
    expectNoData(edf, 121, 122);
    EXPECT_TRUE(edf.annotations.empty());
}

TEST_F(EdfMeasurementTest, SmoothedValuesWhenAsked) {
    fill(join({{at(8, 0, 0)}, run(39)}));
    ASSERT_TRUE(write("smooth.edf", true).ok);
    const auto edf = readEdf((dir / "smooth.edf").string());
    ASSERT_TRUE(edf.ok);
    for (int32_t k = 0; k < record.sampleCount; ++k) expectSampleAt(edf, k, static_cast<size_t>(k), true);
}

TEST_F(EdfMeasurementTest, ARestartAfterAStopLiesAtItsTimeOfDayBehindAnAnnotatedGap) {
    // 11 samples from 10:00:00 (the last at 10:00:05), then a restart 233 s later.
    fill(join({{at(10, 0, 0)}, run(10), {at(10, 3, 58)}, run(9)}));
    ASSERT_TRUE(write("gap.edf").ok);
    const auto edf = readEdf((dir / "gap.edf").string());
    ASSERT_TRUE(edf.ok);
    for (int32_t k = 0; k <= 10; ++k) expectSampleAt(edf, k, static_cast<size_t>(k));
    expectNoData(edf, 11, 476);
    for (int32_t k = 11; k < 21; ++k) expectSampleAt(edf, k, static_cast<size_t>(476 + k - 11));
    EXPECT_EQ(edf.annotations, (std::vector<ReadAnnotation>{{5.5, 232.5, "データなし"}, {238.0, -1, "再開 10:03:58"}}));
}

TEST_F(EdfMeasurementTest, PausesAndBreakSamplesHaveNoDataAndAreAnnotated) {
    // A pause of three break samples resumed by a continuation sample, and a
    // stop whose break samples run into the gap before a restart.
    fill(join({{at(12, 0, 0)},
               run(3),
               {breakSample(), breakSample(), breakSample()},
               run(4),
               {breakSample(), breakSample()},
               {at(12, 0, 10)},
               run(1),
               {breakSample()}}));
    ASSERT_TRUE(write("pause.edf").ok);
    const auto edf = readEdf((dir / "pause.edf").string());
    ASSERT_TRUE(edf.ok);
    for (int32_t k = 0; k < 4; ++k) expectSampleAt(edf, k, static_cast<size_t>(k));
    expectNoData(edf, 4, 7);
    for (int32_t k = 7; k < 11; ++k) expectSampleAt(edf, k, static_cast<size_t>(k));
    expectNoData(edf, 11, 20);  // two break samples, then the gap up to 12:00:10
    expectSampleAt(edf, 13, 20);
    expectSampleAt(edf, 14, 21);
    expectNoData(edf, 22, 24);  // the last break sample and the padding
    EXPECT_EQ(edf.annotations, (std::vector<ReadAnnotation>{{2.0, 1.5, "データなし"},
                                                            {2.0, -1, "中断"},
                                                            {5.5, 4.5, "データなし"},
                                                            {10.0, -1, "再開 12:00:10"},
                                                            {11.0, 0.5, "データなし"}}));
}

TEST_F(EdfMeasurementTest, MidnightIsCrossedWithinOneFile) {
    fill(join({{at(23, 59, 50)}, run(19), {at(0, 0, 30)}, run(3)}));
    const auto result = write("night.edf");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.written.size(), 1u);
    const auto edf = readEdf((dir / "night.edf").string());
    ASSERT_TRUE(edf.ok);
    expectSampleAt(edf, 19, 19);
    expectNoData(edf, 20, 80);
    expectSampleAt(edf, 20, 80);
    EXPECT_EQ(edf.annotations, (std::vector<ReadAnnotation>{{10.0, 30.0, "データなし"}, {40.0, -1, "再開 00:00:30"}}));
}

TEST_F(EdfMeasurementTest, ARestartGoingBackContinuesInTheNextFile) {
    // 23:00 over midnight to 00:30, then the clock goes back to 00:10 and
    // later back once more, by a second. (A restart earlier on the clock
    // than a file's start counts as the next day, as on the time axis.)
    fill(join({{at(23, 0, 0)}, run(3), {at(0, 30, 0)}, run(3), {at(0, 10, 0)}, run(5), {at(0, 10, 1)}, run(1)}));
    const auto result = write("back.EDF");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.written, (std::vector<std::u16string>{path("back.EDF"), path("back-2.EDF"), path("back-3.EDF")}));
    EXPECT_EQ(names(), (std::vector<std::string>{"back-2.EDF", "back-3.EDF", "back.EDF"}));

    const auto first = readEdf((dir / "back.EDF").string());
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.hdr.datarecords_in_file, 5402);
    expectSampleAt(first, 4, 2 * 5400);
    expectSampleAt(first, 7, 2 * 5400 + 3);

    const auto second = readEdf((dir / "back-2.EDF").string());
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(std::vector<int>({second.hdr.startdate_year, second.hdr.startdate_month, second.hdr.startdate_day,
                                second.hdr.starttime_hour, second.hdr.starttime_minute}),
              std::vector<int>({2024, 2, 29, 0, 10}));
    for (int32_t k = 8; k < 14; ++k) expectSampleAt(second, k, static_cast<size_t>(k - 8));
    EXPECT_EQ(second.annotations, (std::vector<ReadAnnotation>{{0.0, -1, "再開 00:10:00"}}));
    EXPECT_STREQ(second.hdr.recording_additional, "0000000012345");

    const auto third = readEdf((dir / "back-3.EDF").string());
    ASSERT_TRUE(third.ok);
    EXPECT_EQ(std::vector<int>({third.hdr.startdate_day, third.hdr.starttime_minute, third.hdr.starttime_second}),
              std::vector<int>({29, 10, 1}));
    expectSampleAt(third, 14, 0);
    expectSampleAt(third, 15, 1);
}

TEST_F(EdfMeasurementTest, ValuesOutOfRangeAreClippedAndTheFirstOfEachRunAnnotated) {
    // More annotations than data records: EDFlib needs extra annotation
    // signals. The break sample is a pause resumed at sample 9.
    std::vector<Sample> s = join({{at(9, 0, 0)}, run(9)});
    s[0].rso2 = 120.0f;
    s[2].ox = 7.0f;
    s[3].dx = -3.0f;  // the same run as sample 2
    s[5].rso2 = -5.0f;
    s[7].rso2 = 101.0f;
    s[8] = breakSample();
    fill(s);
    record.rawRso2[9] = NAN;  // a channel without a value in an otherwise good sample
    ASSERT_TRUE(write("clip.edf").ok);
    const auto edf = readEdf((dir / "clip.edf").string());
    ASSERT_TRUE(edf.ok);
    EXPECT_NEAR(edf.physical[0][0], 100.0, 1e-9);
    EXPECT_NEAR(edf.physical[1][2], 5.0, 1e-9);
    EXPECT_NEAR(edf.physical[2][3], -1.5, 2 * edfQuantisationStep(kEdfSignals[2]));
    EXPECT_EQ(edf.digital[2][3], -32767);  // clipped to the range, never to "no data"
    EXPECT_EQ(edf.digital[0][9], -32768);
    expectSampleAt(edf, 1, 1);
    expectSampleAt(edf, 4, 4);
    EXPECT_EQ(edf.annotations, (std::vector<ReadAnnotation>{{0.0, -1, "範囲外"},
                                                            {1.0, -1, "範囲外"},
                                                            {2.5, -1, "範囲外"},
                                                            {3.5, -1, "範囲外"},
                                                            {4.0, 0.5, "データなし"},
                                                            {4.0, -1, "中断"}}));
}

TEST_F(EdfMeasurementTest, NothingIsReplacedOrLeftBehind) {
    fill(join({{at(10, 0, 0)}, run(3), {at(10, 0, 1)}, run(3)}));  // two files
    // A continuation name that exists already: neither file is made.
    std::ofstream(dir / "busy-2.edf") << "mine";
    auto result = write("busy.edf");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedPath, path("busy-2.edf"));
    EXPECT_EQ(names(), std::vector<std::string>{"busy-2.edf"});

    // The second file fails while being written: the first is taken back.
    struct FailingSecond : PosixFileSystem {
        int writes = 0;
        FileWriteResult writeNewFileDetailed(std::u16string_view p, const std::vector<uint8_t>& bytes) override {
            if (++writes >= 2) return {ENOSPC, "No space left on device"};
            return PosixFileSystem::writeNewFileDetailed(p, bytes);
        }
    } failing;
    result = writeMeasurementEdf(record, failing, path("half.edf"), {});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.written.empty());
    EXPECT_EQ(result.failedPath, path("half-2.edf"));
    EXPECT_EQ(names(), std::vector<std::string>{"busy-2.edf"});

    // A header date that does not exist, and an empty record.
    record.startMonth = 2, record.startDay = 30;
    EXPECT_FALSE(write("date.edf").ok);
    record.startDay = 28;
    record.sampleCount = 0;
    EXPECT_FALSE(write("empty.edf").ok);
    EXPECT_EQ(names(), std::vector<std::string>{"busy-2.edf"});
}

TEST(EdfPartPath, ContinuationNames) {
    const struct {
        std::u16string path;
        int n;
        std::u16string name;
    } cases[] = {
        {u"/d/out.edf", 1, u"/d/out.edf"},         {u"/d/out.edf", 2, u"/d/out-2.edf"},
        {u"/d/out.EDF", 3, u"/d/out-3.EDF"},       {u"/d/out.Edf", 2, u"/d/out-2.Edf"},
        {u"/my.edf.d/out", 2, u"/my.edf.d/out-2"}, {u"/d/out.edf", 12, u"/d/out-12.edf"},
    };
    for (const auto& c : cases) EXPECT_EQ(edfPartPath(c.path, c.n), c.name) << toUtf8(c.path) << " " << c.n;
}

TEST(EdfScratchFile, BothKindsHoldWhatWasWrittenAndLeaveNothing) {
    for (const bool memory : {true, false}) {
        std::string path;
        {
            EdfScratchFile scratch(memory);
            ASSERT_TRUE(scratch.valid());
            path = scratch.path();
            EXPECT_EQ(path.rfind("/proc/self/fd/", 0) == 0, memory);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << "EDF bytes";
            const auto bytes = scratch.contents();
            ASSERT_TRUE(bytes);
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "EDF bytes");
            if (!memory) {
                EXPECT_EQ(fs::status(fs::path(path).parent_path()).permissions() & fs::perms::all,
                          fs::perms::owner_all);
            }
        }
        if (!memory) {
            EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
        }
    }
}

TEST(QuietEdfFlushes, SkipsFlushesOnlyWhileEncodingOnThisThread) {
    // Everything else in the program that flushes a stream must still reach
    // the file; the skipping is meant for EDFlib's private file alone.
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const auto onDisk = [f] { return fs::file_size(fs::path("/proc/self/fd") / std::to_string(fileno(f))); };
    std::fputs("one", f);
    ASSERT_EQ(std::fflush(f), 0);
    EXPECT_EQ(onDisk(), 3u);
    {
        const QuietEdfFlushes quiet;
        std::fputs("two", f);
        std::fflush(f);
        EXPECT_EQ(onDisk(), 3u);
    }
    std::fflush(f);
    EXPECT_EQ(onDisk(), 6u);
    std::fclose(f);
}

}  // namespace
}  // namespace vx31
