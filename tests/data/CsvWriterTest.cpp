// SPDX-License-Identifier: Apache-2.0
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "DataTestSupport.h"
#include "data/CsvMeasurement.h"
#include "platform/TextCodec.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31 {
namespace {

using testing::freshRecord;
using testing::TempDir;

// Exercises the CSV export of a measurement record. recordWith turns short Sample rows into a
// record, formatMeasurementCsv turns that record into code page 932 bytes, and the tests compare
// either the raw bytes or the lines that sampleLines decodes from them. A sample time is a second
// of the day, or -1 for a sample that continues from the one before; two samples make up one
// second. The file-writing test goes through writeMeasurementCsv with scripted services and a
// temporary folder instead.
struct Sample {
    int32_t time;
    float rso2, ox, dx, to;
};

// Fills only the raw arrays, so a test of the smoothed set has to write those values itself. The
// end time is fixed at 00:01:02 and the year is stored as 9, which the export shows as 2009.
// Samples are stored by index without growing the arrays, so the list must fit the capacity of a
// fresh record.
MeasurementRecord recordWith(const std::vector<Sample>& samples, int32_t h = 10, int32_t m = 0, int32_t s = 0) {
    auto rec = freshRecord();
    rec.deviceId = u"0000000012345";
    rec.startYear = 9;
    rec.startMonth = 12;
    rec.startDay = 31;
    rec.startHour = h;
    rec.startMinute = m;
    rec.startSecond = s;
    rec.endHour = 0;
    rec.endMinute = 1;
    rec.endSecond = 2;
    for (size_t k = 0; k < samples.size(); ++k) {
        rec.sampleTime[k] = samples[k].time;
        rec.rawRso2[k] = samples[k].rso2;
        rec.rawOxHb[k] = samples[k].ox;
        rec.rawDxHb[k] = samples[k].dx;
        rec.rawToHb[k] = samples[k].to;
    }
    rec.sampleCount = static_cast<int32_t>(samples.size());
    return rec;
}

// The sample lines of an export, decoded, without their CR LF.
std::vector<std::string> sampleLines(const std::vector<uint8_t>& bytes) {
    const std::string utf8 = toUtf8(decodeCp932(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::vector<std::string> lines;
    size_t from = 0;
    // After each hit the search resumes behind the CR LF, so when the loop ends "from" stands just
    // past the last line ending. It equals the text size only if nothing follows that ending.
    for (size_t at; (at = utf8.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(utf8.substr(from, at - from));
    EXPECT_EQ(from, utf8.size()) << "every line ends with CR LF";
    // The first three lines are the header. The min keeps the iterator in range when an export has
    // fewer lines than that.
    return std::vector<std::string>(lines.begin() + std::min<size_t>(3, lines.size()), lines.end());
}

TEST(CsvWriter, TheFourSampleExampleByteForByte) {
    // 86398 is 23:59:58. Sample 1 is the second half of that second, sample 2 is one second on,
    // and sample 3 carries its own time of 30, past midnight: 30 - 86398 + 86400 gives 32 elapsed
    // seconds. The third row has -1 as oxHb and so takes the ERROR form.
    const auto rec = recordWith({{86398, 71.2f, 0.5f, 0.2f, 0.7f},
                                 {-1, 71.0f, 0.51f, 0.2f, 0.71f},
                                 {-1, -1.0f, -1.0f, -1.0f, -1.0f},
                                 {30, 70.5f, 0.4f, 0.25f, 0.65f}},
                                23, 59, 58);
    const std::u16string text =
        u"VX31,ID 0000000012345,測定日時,2009年,12月31日,23時59分58\r\n"
        u",,終了時刻,,,00時01分02\r\n"
        u"測定時刻,経過時間,rSO2[%],oxHb[Index],dxHb[Index],toHb[Index]\r\n"
        u"23:59:58,00:00:00,71.20,0.50000,0.20000,0.70000\r\n"
        u"23:59:58,00:00:00,71.00,0.51000,0.20000,0.71000\r\n"
        u"23:59:59,00:00:01,ERROR,ERROR,ERROR,ERROR\r\n"
        u"00:00:30,00:00:32,70.50,0.40000,0.25000,0.65000,restart\r\n";
    const std::string expected = encodeCp932(text);
    // With false the raw set is exported, and the last argument leaves no trace in the header: the
    // second line then starts with two empty fields.
    const auto bytes = formatMeasurementCsv(rec, false, 1);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    // Code page 932, not UTF-8: "測" is 0x91 0xAA.
    EXPECT_NE(expected.find("\x91\xaa"), std::string::npos);
}

TEST(CsvWriter, TimeColumns) {
    struct Case {
        const char* name;
        std::vector<Sample> samples;
        int32_t startH, startM, startS;
        std::vector<std::string> prefixes;  // the two time columns of each line
    };
    // A continuation sample with valid values, so that the cases below differ only in their time
    // columns.
    const Sample c{-1, 60, 1, 0.5f, 1.5f};
    // Samples with a time of their own reset the clock, while elapsed time still counts from the
    // first sample: 36100 - 36000 is 100 seconds, shown as 00:01:40. After midnight a day is
    // added, so 30 - 86340 + 86400 gives 90 seconds, shown as 00:01:30.
    const Case cases[] = {
        {"each second twice",
         {{36000, 60, 1, 0.5f, 1.5f}, c, c},
         10,
         0,
         0,
         {"10:00:00,00:00:00,", "10:00:00,00:00:00,", "10:00:01,00:00:01,"}},
        {"an anchor at sample 4 restarts both counters",
         {{36000, 60, 1, 0.5f, 1.5f}, c, c, c, {36100, 60, 1, 0.5f, 1.5f}},
         10,
         0,
         0,
         {"10:00:00,00:00:00,", "10:00:00,00:00:00,", "10:00:01,00:00:01,", "10:00:01,00:00:01,",
          "10:01:40,00:01:40,"}},
        {"a restart after midnight",
         {{86340, 60, 1, 0.5f, 1.5f}, c, {30, 60, 1, 0.5f, 1.5f}},
         23,
         59,
         0,
         {"23:59:00,00:00:00,", "23:59:00,00:00:00,", "00:00:30,00:01:30,"}},
        {"continuation over midnight wraps the hour",
         {{86399, 60, 1, 0.5f, 1.5f}, c, c, c},
         23,
         59,
         59,
         {"23:59:59,00:00:00,", "23:59:59,00:00:00,", "00:00:00,00:00:01,", "00:00:00,00:00:01,"}},
        {"sample 0 without a time starts from the header's start",
         {c, c, c},
         8,
         30,
         15,
         {"08:30:15,00:00:00,", "08:30:15,00:00:00,", "08:30:16,00:00:01,"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto lines =
            sampleLines(formatMeasurementCsv(recordWith(k.samples, k.startH, k.startM, k.startS), false, 1));
        ASSERT_EQ(lines.size(), k.prefixes.size());
        // Two times of eight characters, each with its comma, make 18 characters.
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 18), k.prefixes[i]) << i;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Sample 0 never gets the restart mark, even when it has a time, because nothing
            // precedes it.
            const bool restart = i > 0 && k.samples[i].time != -1;
            EXPECT_EQ(lines[i].ends_with(",restart"), restart) << i;
        }
    }
}

TEST(CsvWriter, ElapsedHoursAreNotWrapped) {
    auto rec = recordWith({{0, 60, 1, 0.5f, 1.5f}}, 0, 0, 0);
    // A continuation sample 101 hours into the measurement.
    const int32_t n = 101 * 7200 + 1;
    rec.growCapacity(static_cast<uint32_t>(n));
    // Sample 0 is written again after the growth, so the test doesn't depend on growCapacity
    // keeping old values.
    rec.sampleTime[0] = 0;
    rec.rawOxHb[0] = 1;
    for (int32_t i = 1; i < n; ++i) {
        rec.sampleTime[static_cast<size_t>(i)] = -1;
        rec.rawOxHb[static_cast<size_t>(i)] = 1;
    }
    rec.sampleCount = n;
    const auto bytes = formatMeasurementCsv(rec, false, 1);
    const std::string text(bytes.end() - 60, bytes.end());  // the last line is ASCII
    // Starting the search at size - 3 skips the CR LF that closes the text and finds the one
    // before the last line; adding 2 moves to that line's first character.
    const std::string last = text.substr(text.rfind("\r\n", text.size() - 3) + 2);
    EXPECT_EQ(last.substr(0, 19), "05:00:00,101:00:00,");
}

// Exports one record twice, from the raw and from the smoothed arrays, with values that differ
// between the sets so that a mix-up shows.
TEST(CsvWriter, ValueFormsAndTheSmoothedSet) {
    auto rec = recordWith({{36000, 71.2f, 0.5f, 0.123456f, 1234.5f}, {-1, 5.0f, 0.25f, -0.1f, 0.0f}});
    rec.smoothRso2[0] = 70.0f;
    rec.smoothOxHb[0] = -1.0f;  // the exported set's oxHb decides the ERROR form
    rec.smoothDxHb[0] = 0.5f;
    rec.smoothToHb[0] = 0.5f;
    // 7.125 is exact in binary and lies midway between two results; it's rounded to the even digit
    // and printed as 7.12.
    rec.smoothRso2[1] = 7.125f;
    rec.smoothOxHb[1] = 0.5f;
    rec.smoothDxHb[1] = 0.0f;
    rec.smoothToHb[1] = 0.5f;

    const auto raw = sampleLines(formatMeasurementCsv(rec, false, 1));
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[0], "10:00:00,00:00:00,71.20,0.50000,0.12346,1234.50000");
    // A negative value in another column is printed as a number; -0.1 in dxHb doesn't make the
    // line an ERROR.
    EXPECT_EQ(raw[1], "10:00:00,00:00:00,5.00,0.25000,-0.10000,0.00000");

    const auto bytes = formatMeasurementCsv(rec, true, 7);
    const auto smooth = sampleLines(bytes);
    // The smoothed oxHb of -1 blanks all four values, although the other three are valid and the
    // raw oxHb of this sample is 0.5.
    EXPECT_EQ(smooth[0], "10:00:00,00:00:00,ERROR,ERROR,ERROR,ERROR");
    EXPECT_EQ(smooth[1], "10:00:00,00:00:00,7.12,0.50000,0.00000,0.50000");
    // The whole text is decoded again because sampleLines drops the header, and the smoothing
    // count of 7 stands in its second line.
    const std::string text = toUtf8(decodeCp932(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    EXPECT_NE(text.find("\r\n移動平均,7,終了時刻,,,00時01分02\r\n"), std::string::npos);
}

// Zeros are added on the left up to 13 digits, and an ID of 14 digits is kept whole rather than
// cut. The record has no samples, so this also covers an export that is only a header.
TEST(CsvWriter, ShortAndEmptyDeviceIdsArePadded) {
    auto rec = recordWith({});
    for (const auto& [id, shown] :
         std::vector<std::pair<std::u16string, std::string>>{{u"", "VX31,ID 0000000000000,"},
                                                             {u"42", "VX31,ID 0000000000042,"},
                                                             {u"12345678901234", "VX31,ID 12345678901234,"}}) {
        rec.deviceId = id;
        const auto bytes = formatMeasurementCsv(rec, false, 1);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(shown.size())), shown);
    }
}

TEST(CsvWriter, NeverReplacesAFileAndLeavesNothingOnFailure) {
    TempDir dir;
    ScriptedServices services;
    const auto rec = recordWith({{36000, 60, 1, 0.5f, 1.5f}});
    const auto path = dir.u16("out.csv");
    ASSERT_TRUE(writeMeasurementCsv(rec, services, path, false, 1));
    const auto first = dir.read("out.csv");
    // The second export uses a record without samples, whose text differs from the first, so an
    // overwrite would show in the bytes read back.
    EXPECT_FALSE(writeMeasurementCsv(recordWith({}), services, path, false, 1));
    EXPECT_EQ(dir.read("out.csv"), first);

    services.failWrites = true;
    EXPECT_FALSE(writeMeasurementCsv(rec, services, dir.u16("other.csv"), false, 1));
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.csv")));
    // Counting the folder's entries also catches a partial file left under some other name; only
    // out.csv may remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_TRUE(services.messages.empty());
}

// The value columns are printf's "%2.2f" and "%2.5f" of the float as a
// double, digit for digit: exact ties (0.125), values just below a rounding
// step, subnormals, huge values, infinities, -0.0 and random bit patterns.
TEST(CsvWriter, ValuesArePrintfsFixedFormsDigitForDigit) {
    std::vector<float> values = {0.125f,        0.375f,
                                 0.005f,        0.015f,
                                 2.5e-6f,       7.5e-6f,
                                 1e-45f,        -0.0f,
                                 0.0f,          99.995f,
                                 0.0000049999f, 123456789.0f,
                                 7e13f,         7.1e13f,
                                 1e20f,         3.4028235e38f,
                                 -1e-7f,        -5.5f,
                                 -0.004f,       INFINITY,
                                 -INFINITY,     std::numeric_limits<float>::quiet_NaN()};
    // A fixed seed gives the same values on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps modulo 2^32 by definition.
    uint32_t seed = 4242;
    while (values.size() < 16000) {  // within the fresh record's capacity
        seed = seed * 1664525u + 1013904223u;
        float f;
        // Copying the bits reaches every kind of float, including NaNs of either sign, which a
        // conversion from an integer would not.
        std::memcpy(&f, &seed, sizeof f);
        values.push_back(f);
    }
    std::vector<Sample> samples;
    // oxHb stays at 0.5 because a value of -1 there would turn the line into ERROR fields. The
    // value under test goes into the other three columns.
    for (const float v : values) samples.push_back({-1, v, 0.5f, v, v});
    // Only sample 0 has a time, so no line ends in a restart mark that would break the comparison.
    samples[0].time = 36000;
    const auto lines = sampleLines(formatMeasurementCsv(recordWith(samples), false, 1));
    ASSERT_EQ(lines.size(), values.size());
    // A NaN is spelled as glibc spells it ("-nan" when the sign bit is set)
    // on every system, so that a file is the same byte for byte wherever it
    // was written; Windows' printf would drop the sign.
    auto fixed = [](double v, int precision) -> std::string {
        if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
        // The largest finite float has 39 digits before the point, so the text fits with plenty of
        // room.
        char text[512];
        std::snprintf(text, sizeof text, "%2.*f", precision, v);
        return text;
    };
    for (size_t k = 0; k < values.size(); ++k) {
        const double v = values[k];
        const std::string expected = fixed(v, 2) + "," + fixed(0.5, 5) + "," + fixed(v, 5) + "," + fixed(v, 5);
        // 16000 samples last under three hours, so the elapsed hours keep two digits and the
        // values start at character 18 on each line. The bit pattern in the message identifies
        // values that print alike.
        ASSERT_EQ(lines[k].substr(18), expected) << "value bits " << std::hex << std::bit_cast<uint32_t>(values[k]);
    }
}

}  // namespace
}  // namespace vx31
