// SPDX-License-Identifier: Apache-2.0
// The EDF+ export, read back with EDFlib's reader: values within half a
// quantisation step, every sample at its time of day, every half second
// without data inside a "BAD" annotation, and the continuation files of a
// restart that goes back in time.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "data/CsvMeasurement.h"
#include "data/DataTestSupport.h"
#include "interchange/EdfMeasurement.h"
#include "interchange/EdfReadBack.h"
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
        return writeMeasurementEdf(record, files, path(name), EdfSettings{smoothed ? *Smoothing::of(5) : Smoothing{}});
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
            EXPECT_NEAR(edf.physical[s][slot], values[s], step * 0.5000001) << "sample " << k << " signal " << s;
        }
    }
    static void expectNoData(const testing::ReadEdf& edf, size_t from, size_t to) {
        for (int s = 0; s < 4; ++s)
            for (size_t slot = from; slot < to; ++slot) ASSERT_EQ(edf.digital[s][slot], -32768) << slot;
    }
    // Guards against gaps read as readings: an analysis that leaves out the
    // "BAD" stretches (MNE's reject_by_annotation) must meet no "no data"
    // value, in any signal.
    static void expectNoDataOnlyInBadStretches(const testing::ReadEdf& edf) {
        std::vector<bool> bad(edf.digital[0].size(), false);
        for (const auto& a : edf.annotations) {
            if (a.text.rfind("BAD ", 0) != 0) continue;
            EXPECT_GT(a.duration, 0.0) << a;
            for (auto slot = static_cast<size_t>(a.onset * 2); slot < static_cast<size_t>((a.onset + a.duration) * 2);
                 ++slot)
                bad.at(slot) = true;
        }
        for (int s = 0; s < 4; ++s)
            for (size_t slot = 0; slot < bad.size(); ++slot)
                if (edf.digital[s][slot] == -32768) EXPECT_TRUE(bad[slot]) << "signal " << s << " slot " << slot;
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
    EXPECT_EQ(edf.hdr.datarecord_duration, 10 * EDFLIB_TIME_DIMENSION);
    EXPECT_EQ(edf.hdr.datarecords_in_file, 7);  // 121 samples and 9.5 s of padding
    EXPECT_EQ(std::vector<int>({edf.hdr.startdate_year, edf.hdr.startdate_month, edf.hdr.startdate_day,
                                edf.hdr.starttime_hour, edf.hdr.starttime_minute, edf.hdr.starttime_second}),
              std::vector<int>({2024, 2, 28, 10, 20, 30}));
    EXPECT_STREQ(edf.hdr.equipment, "VX31");
    EXPECT_STREQ(edf.hdr.recording_additional, "0000000012345");
    const char* labels[] = {"rSO2", "oxHb", "dxHb", "toHb"};
    for (int s = 0; s < 4; ++s) {
        EXPECT_STREQ(edf.signal(s).label, labels[s]);
        EXPECT_EQ(edf.signal(s).smp_in_datarecord, 20);
        EXPECT_EQ(edf.signal(s).dig_min, -32768);
        EXPECT_EQ(edf.signal(s).dig_max, 32767);
        EXPECT_DOUBLE_EQ(edf.signal(s).phys_min, kEdfSignals[static_cast<size_t>(s)].physicalMin);
        EXPECT_DOUBLE_EQ(edf.signal(s).phys_max, kEdfSignals[static_cast<size_t>(s)].physicalMax);
        EXPECT_LE(edfQuantisationStep(kEdfSignals[static_cast<size_t>(s)]), s == 0 ? 0.002 : 0.0001);
    }
    EXPECT_STREQ(edf.signal(0).physdimension, "%");
    for (int32_t k = 0; k < record.sampleCount; ++k) expectSampleAt(edf, k, static_cast<size_t>(k));
    expectNoData(edf, 121, 140);
    EXPECT_EQ(edf.annotations, (std::vector<ReadAnnotation>{{60.5, 9.5, "BAD データなし"}}));
    expectNoDataOnlyInBadStretches(edf);
}

// The smoothed values, and a header that says so: with the prefiltering
// field blank, a smoothed file and a raw one could not be told apart.
TEST_F(EdfMeasurementTest, SmoothedValuesWhenAskedAndEverySignalSaysWhich) {
    fill(join({{at(8, 0, 0)}, run(39)}));
    ASSERT_TRUE(write("smooth.edf", true).ok);
    ASSERT_TRUE(write("raw.edf").ok);
    const auto edf = readEdf((dir / "smooth.edf").string());
    ASSERT_TRUE(edf.ok);
    for (int32_t k = 0; k < record.sampleCount; ++k) expectSampleAt(edf, k, static_cast<size_t>(k), true);
    const auto raw = readEdf((dir / "raw.edf").string());
    ASSERT_TRUE(raw.ok);
    for (int s = 0; s < 4; ++s) {
        EXPECT_STREQ(edf.signal(s).prefilter, "moving average 11 samples centred") << s;
        EXPECT_STREQ(raw.signal(s).prefilter, "none") << s;
    }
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
    EXPECT_EQ(edf.annotations,
              (std::vector<ReadAnnotation>{
                  {5.5, 232.5, "BAD データなし"}, {238.0, -1, "再開 10:03:58"}, {243.0, 7.0, "BAD データなし"}}));
    expectNoDataOnlyInBadStretches(edf);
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
    expectNoData(edf, 22, 40);  // the last break sample and the padding
    EXPECT_EQ(edf.annotations, (std::vector<ReadAnnotation>{{2.0, 1.5, "BAD データなし"},
                                                            {2.0, -1, "中断"},
                                                            {5.5, 4.5, "BAD データなし"},
                                                            {10.0, -1, "再開 12:00:10"},
                                                            {11.0, 9.0, "BAD データなし"}}));
    expectNoDataOnlyInBadStretches(edf);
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
    EXPECT_EQ(edf.annotations,
              (std::vector<ReadAnnotation>{
                  {10.0, 30.0, "BAD データなし"}, {40.0, -1, "再開 00:00:30"}, {42.0, 8.0, "BAD データなし"}}));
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
    EXPECT_EQ(first.hdr.datarecords_in_file, 541);
    expectSampleAt(first, 4, 2 * 5400);
    expectSampleAt(first, 7, 2 * 5400 + 3);

    const auto second = readEdf((dir / "back-2.EDF").string());
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(std::vector<int>({second.hdr.startdate_year, second.hdr.startdate_month, second.hdr.startdate_day,
                                second.hdr.starttime_hour, second.hdr.starttime_minute}),
              std::vector<int>({2024, 2, 29, 0, 10}));
    for (int32_t k = 8; k < 14; ++k) expectSampleAt(second, k, static_cast<size_t>(k - 8));
    EXPECT_EQ(second.annotations,
              (std::vector<ReadAnnotation>{{0.0, -1, "再開 00:10:00"}, {3.0, 7.0, "BAD データなし"}}));
    EXPECT_STREQ(second.hdr.recording_additional, "0000000012345 header start 2024-02-28 23:00:00");

    const auto third = readEdf((dir / "back-3.EDF").string());
    ASSERT_TRUE(third.ok);
    EXPECT_EQ(std::vector<int>({third.hdr.startdate_day, third.hdr.starttime_minute, third.hdr.starttime_second}),
              std::vector<int>({29, 10, 1}));
    expectSampleAt(third, 14, 0);
    expectSampleAt(third, 15, 1);
}

TEST_F(EdfMeasurementTest, ValuesOutOfRangeAreClippedInsideABadStretchOfTheirRun) {
    // A clipped value reads back as another value: its whole run is marked
    // for the analysis to leave out. A NaN has no value at all.
    std::vector<Sample> s = join({{at(9, 0, 0)}, run(9)});
    s[0].rso2 = 120.0f;
    s[2].ox = 7.0f;
    s[3].dx = -3.0f;  // the same run as sample 2
    s[7].rso2 = 101.0f;
    s[8] = breakSample();
    fill(s);
    record.rawDxHb[9] = NAN;
    ASSERT_TRUE(write("clip.edf").ok);
    const auto edf = readEdf((dir / "clip.edf").string());
    ASSERT_TRUE(edf.ok);
    EXPECT_EQ(edf.digital[0][0], 32767);
    EXPECT_EQ(edf.digital[1][2], 32767);
    EXPECT_EQ(edf.digital[2][3], -32767);  // clipped to the range, never to "no data"
    EXPECT_EQ(edf.digital[2][9], -32768);
    expectSampleAt(edf, 1, 1);
    expectSampleAt(edf, 4, 4);
    EXPECT_EQ(edf.annotations, (std::vector<ReadAnnotation>{{0.0, 0.5, "BAD 範囲外"},
                                                            {1.0, 1.0, "BAD 範囲外"},
                                                            {3.5, 0.5, "BAD 範囲外"},
                                                            {4.0, 0.5, "BAD データなし"},
                                                            {4.0, -1, "中断"},
                                                            {4.5, 0.5, "BAD 範囲外"},
                                                            {5.0, 5.0, "BAD データなし"}}));
    expectNoDataOnlyInBadStretches(edf);
}

TEST_F(EdfMeasurementTest, NoRso2WhereTheGraphDrawsNoneRawOrSmoothed) {
    // The device's "no rSO2" (raw at or below 0.01) was exported as 0.0015 %
    // raw, and smoothed as a dip the graph never draws. The index channels
    // keep their values.
    const float raw[] = {71.0f, 0.0f, 0.01f, 0.005f, -1.0f, NAN, 0.0101f, 72.0f};
    fill(join({{at(9, 0, 0)}, run(7)}));
    for (size_t k = 0; k < 8; ++k) {
        record.rawRso2[k] = raw[k];
        record.smoothRso2[k] = 59.0f;
    }
    for (const bool smoothed : {false, true}) {
        const std::string name = smoothed ? "smooth.edf" : "raw.edf";
        ASSERT_TRUE(write(name, smoothed).ok);
        const auto edf = readEdf((dir / name).string());
        ASSERT_TRUE(edf.ok);
        for (size_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(edf.digital[0][slot], -32768) << name << " " << slot;
        for (int32_t k : {0, 6, 7}) EXPECT_NE(edf.digital[0][static_cast<size_t>(k)], -32768) << name << " " << k;
        for (int32_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(edf.physical[1][static_cast<size_t>(k)],
                        smoothed ? record.smoothOxHb[static_cast<size_t>(k)] : record.rawOxHb[static_cast<size_t>(k)],
                        edfQuantisationStep(kEdfSignals[1]));
        }
        EXPECT_EQ(edf.annotations,
                  (std::vector<ReadAnnotation>{{0.5, 2.5, "BAD rSO2なし"}, {4.0, 6.0, "BAD データなし"}}));
        expectNoDataOnlyInBadStretches(edf);
    }
}

TEST_F(EdfMeasurementTest, TheFileStartsAtSampleZerosOwnStamp) {
    // Sample 0 at its own time stamp, as the viewer and the CSV export show
    // it, on the day nearest to the header's start; the header's start is
    // kept in the recording field.
    const struct {
        int32_t header, first;   // seconds of the day; first -1: no stamp
        std::vector<int> start;  // year, month, day, hour, minute, second
        const char* additional;
    } cases[] = {
        {36000, 36007, {2024, 2, 28, 10, 0, 7}, "0000000012345 header start 2024-02-28 10:00:00"},
        {36000, 36000, {2024, 2, 28, 10, 0, 0}, "0000000012345"},
        {36000, -1, {2024, 2, 28, 10, 0, 0}, "0000000012345"},
        {86398, 3, {2024, 2, 29, 0, 0, 3}, "0000000012345 header start 2024-02-28 23:59:58"},
        {2, 86399, {2024, 2, 27, 23, 59, 59}, "0000000012345 header start 2024-02-28 00:00:02"},
    };
    int n = 0;
    for (const auto& c : cases) {
        fill(join({{at(0, 0, 0)}, run(3)}));
        record.startHour = c.header / 3600, record.startMinute = c.header / 60 % 60, record.startSecond = c.header % 60;
        record.sampleTime[0] = c.first;
        const std::string name = "start" + std::to_string(++n) + ".edf";
        ASSERT_TRUE(write(name).ok);
        const auto edf = readEdf((dir / name).string());
        ASSERT_TRUE(edf.ok);
        EXPECT_EQ(std::vector<int>({edf.hdr.startdate_year, edf.hdr.startdate_month, edf.hdr.startdate_day,
                                    edf.hdr.starttime_hour, edf.hdr.starttime_minute, edf.hdr.starttime_second}),
                  c.start)
            << name;
        EXPECT_STREQ(edf.hdr.recording_additional, c.additional) << name;
        expectSampleAt(edf, 0, 0);
    }
}

TEST_F(EdfMeasurementTest, AContinuationFileIsDatedAsTheCsvExportDatesItsRestart) {
    // The CSV export's elapsed time of the restart line, added to sample 0's
    // date and time, must give the continuation file's start. A file dated a
    // day late was the fault: 23:59:40 over midnight, back to 23:59:50.
    const struct {
        std::vector<Sample> samples;
        int day;  // of the continuation file, February 2024
    } cases[] = {
        {join({{at(23, 59, 40)}, run(59), {at(23, 59, 50)}, run(3)}), 28},
        {join({{at(23, 0, 0)}, run(3), {at(0, 30, 0)}, run(3), {at(0, 10, 0)}, run(3)}), 29},
        {join({{at(10, 0, 0)}, run(3), {at(11, 0, 0)}, run(3), {at(10, 30, 0)}, run(3)}), 28},
    };
    int n = 0;
    for (const auto& c : cases) {
        fill(c.samples);
        const std::string name = "cont" + std::to_string(++n) + ".edf";
        const auto result = write(name);
        ASSERT_TRUE(result.ok);
        ASSERT_EQ(result.written.size(), 2u) << name;
        const auto second = readEdf(toUtf8(result.written[1]));
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(second.hdr.startdate_day, c.day) << name;

        ASSERT_TRUE(writeMeasurementCsv(record, files, path(name + ".csv"), false, 1));
        std::ifstream csv(dir / (name + ".csv"));
        std::string line, restart;
        while (std::getline(csv, line))
            if (line.find(",restart") != std::string::npos) restart = line;  // the last one went back
        ASSERT_FALSE(restart.empty());
        const int elapsed = std::stoi(restart.substr(9, 2)) * 3600 + std::stoi(restart.substr(12, 2)) * 60 +
                            std::stoi(restart.substr(15, 2));
        const int first = record.sampleTime[0];
        EXPECT_EQ(28 + (first + elapsed) / 86400, second.hdr.startdate_day) << restart;
        EXPECT_EQ((first + elapsed) % 86400,
                  second.hdr.starttime_hour * 3600 + second.hdr.starttime_minute * 60 + second.hdr.starttime_second);
    }
}

TEST_F(EdfMeasurementTest, EveryRecordBeginsWithItsTimeKeepingAndTheDensestRecordFits) {
    // Alternating clipped values put ten annotations into the first record
    // and none into the others: every one must be read back.
    std::vector<Sample> s = join({{at(8, 0, 0)}, run(59)});
    for (size_t k = 0; k < 20; k += 2) s[k].ox = 6.0f;
    fill(s);
    ASSERT_TRUE(write("dense.edf").ok);
    const auto edf = readEdf((dir / "dense.edf").string());
    ASSERT_TRUE(edf.ok);
    EXPECT_EQ(edf.hdr.datarecords_in_file, 3);
    std::vector<ReadAnnotation> expected;
    for (int k = 0; k < 10; ++k) expected.push_back({k * 1.0, 0.5, "BAD 範囲外"});
    EXPECT_EQ(edf.annotations, expected);

    // The raw bytes: the annotation signal of record k starts "+10k\x14\x14\0".
    const auto bytes = temp.read("dense.edf");
    ASSERT_GT(bytes.size(), 256u * 6);
    const auto headerNumber = [&](size_t at, size_t width) {
        return std::stoul(
            std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + width)));
    };
    const size_t annotationSamples = headerNumber(256 + 5 * 216 + 4 * 8, 8);
    const size_t recordBytes = 4 * 20 * 2 + 2 * annotationSamples;
    EXPECT_EQ(bytes.size(), 256u * 6 + 3 * recordBytes);
    for (size_t k = 0; k < 3; ++k) {
        const std::string expect = "+" + std::to_string(10 * k) + "\x14\x14";
        const size_t at = 256 * 6 + k * recordBytes + 160;
        EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(at),
                              bytes.begin() + static_cast<long>(at + expect.size() + 1)),
                  expect + std::string(1, '\0'))
            << "record " << k;
    }
}

TEST_F(EdfMeasurementTest, NothingIsReplacedOrLeftBehind) {
    fill(join({{at(10, 0, 0)}, run(3), {at(10, 0, 1)}, run(3)}));  // two files
    // A continuation name that exists already: neither file is made.
    std::ofstream(dir / "busy-2.edf") << "mine";
    auto result = write("busy.edf");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedPath, path("busy-2.edf"));
    EXPECT_EQ(result.cause.error, EEXIST);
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
    EXPECT_EQ(result.cause.reason, "No space left on device");  // the cause, never a date message
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"busy-2.edf"});

    // A folder that does not exist: the system's cause.
    result = write("missing/out.edf");
    EXPECT_EQ(result.cause.error, ENOENT);
    EXPECT_TRUE(result.error.empty());

    // A header date that does not exist, and one EDF+ cannot hold (after
    // 2084), and an empty record.
    record.startMonth = 2, record.startDay = 30;
    EXPECT_FALSE(write("date.edf").ok);
    record.startDay = 28;
    record.startYear = 85;
    result = write("2085.edf");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("start date"), std::string::npos);
    record.startYear = 84;
    EXPECT_TRUE(write("2084.edf").ok);
    fs::remove(dir / "2084.edf");
    fs::remove(dir / "2084-2.edf");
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

}  // namespace
}  // namespace vx31
