// SPDX-License-Identifier: Apache-2.0
#include <cmath>
#include <limits>

#include "DataTestSupport.h"
#include "data/BinaryMeasurement.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31 {
namespace {

using testing::BinaryBuilder;
using testing::freshRecord;
using testing::TempDir;
using testing::timesOf;

// The byte's two hexadecimal digits are read as decimal text up to the first letter: 0x23 gives
// 23, 0x1A keeps only the 1, and 0xA5 gives 0 because nothing comes before the A.
TEST(DecodeBcdByte, ReadsTheHexadecimalTextAsDecimal) {
    struct Case {
        uint8_t byte;
        int32_t value;
    };
    const Case cases[] = {{0x00, 0}, {0x07, 7},  {0x09, 9},  {0x0A, 0},  {0x0F, 0}, {0x10, 10},
                          {0x1A, 1}, {0x23, 23}, {0x59, 59}, {0x99, 99}, {0xA5, 0}, {0xFF, 0}};
    // The cast to int makes a failure print the byte as a number; a uint8_t would be streamed as a
    // character.
    for (const auto& c : cases) EXPECT_EQ(decodeBcdByte(c.byte), c.value) << std::hex << int(c.byte);
}

// The last three header bytes are an end time, not a length. From 23:59:58 to 00:01:02 on the next
// day is 64 seconds, so the duration is 128 half-seconds.
TEST(BinaryMeasurement, HeaderFieldsAndDurationOverMidnight) {
    BinaryBuilder b({0x09, 0x12, 0x31, 0x23, 0x59, 0x58, 0x00, 0x01, 0x02}, 0, "12345xyz\0\0\0\0\0");
    auto rec = freshRecord();
    ASSERT_TRUE(decodeBinaryMeasurement(rec, b.bytes.data(), b.bytes.size()));
    testing::expectHeader(rec, {9, 12, 31, 23, 59, 58, 0, 1, 2, 128});
    // The x, y and z come out as 0, and the ID keeps its 13 digits.
    EXPECT_EQ(rec.deviceId, u"1234500000000");
    EXPECT_EQ(rec.sampleCount, 0);
}

// Only a time stamp stores a time, in seconds of the day (10:00:00 is 36000); plain, resume and
// break samples store -1. A resume first adds max(g, 1) breaks, where g = 2 * time - E - 1 in
// half-seconds. After a lone stamp at 10:00:00 E is 72000, so a resume in the same second has g =
// -1 and still adds one break.
TEST(BinaryMeasurement, RecordKindsAndPauseGaps) {
    struct Case {
        const char* name;
        BinaryBuilder file;
        std::vector<int32_t> times;
        // One entry for each expected sample, true where the sample is a break put in for a pause.
        // Its length is also the expected sample count.
        std::vector<bool> breaks;
    };
    // Each case starts from a builder of its own. The chained calls return a reference to that
    // temporary, which the case copies before it is gone.
    auto start = [] { return BinaryBuilder(); };
    const Case cases[] = {
        {"time stamp makes an anchor", start().stamp(0x10, 0x00, 0x00), {36000}, {false}},
        {"plain records continue", start().stamp(0x10, 0x00, 0x00).plain().plain(), {36000, -1, -1}, {0, 0, 0}},
        {"resume after two plain records: E = 72003, g = 6",
         start().stamp(0x10, 0x00, 0x00).plain().plain().resume(0x10, 0x00, 0x05),
         {36000, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         {0, 0, 0, 1, 1, 1, 1, 1, 1, 0}},
        {"resume in the same second: g = -1, one break",
         start().stamp(0x10, 0x00, 0x00).resume(0x10, 0x00, 0x00),
         {36000, -1, -1},
         {0, 1, 0}},
        {"resume in the next second: g = 1, one break",
         start().stamp(0x10, 0x00, 0x00).resume(0x10, 0x00, 0x01),
         {36000, -1, -1},
         {0, 1, 0}},
        {"hour byte 0x24 is a plain record even with flag 0",
         start().stamp(0x10, 0x00, 0x00).record(0x00, 0x00, 0x24, 0x00, 0.6f, 1, 0.4f),
         {36000, -1},
         {0, 0}},
        {"another flag is a plain record", start().record(0x00, 0x00, 0x10, 0x42, 0.6f, 1, 0.4f), {-1}, {0}},
        {"time bytes 0x0A 0x00 0x10 are valid and decode to 10:00:00",
         start().record(0x0A, 0x00, 0x10, 0x00, 0.6f, 1, 0.4f),
         {36000},
         {0}},
        {"restart makes a new anchor",
         start().stamp(0x10, 0x00, 0x00).plain().stamp(0x10, 0x00, 0x10),
         {36000, -1, 36010},
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = freshRecord();
        ASSERT_TRUE(decodeBinaryMeasurement(rec, c.file.bytes.data(), c.file.bytes.size()));
        EXPECT_EQ(timesOf(rec), c.times);
        // This must stop the test on a mismatch, since the loop below indexes the record's arrays
        // by the expected length.
        ASSERT_EQ(rec.sampleCount, static_cast<int32_t>(c.breaks.size()));
        for (size_t k = 0; k < c.breaks.size(); ++k) {
            // The time cannot tell a break from a plain record, as both hold -1. The values can: a
            // break has -1 in all four arrays, while the records of these cases have values of
            // zero or more.
            if (c.breaks[k]) {
                EXPECT_EQ(rec.rawRso2[k], -1.0f);
                EXPECT_EQ(rec.rawOxHb[k], -1.0f);
                EXPECT_EQ(rec.rawDxHb[k], -1.0f);
                EXPECT_EQ(rec.rawToHb[k], -1.0f);
            } else {
                EXPECT_GE(rec.rawOxHb[k], 0.0f) << k;
            }
        }
    }
}

// The stamp and two plain records take samples 0 to 2 and the six breaks 3 to 8, so the resume
// record's own sample is number 9. Its time of day serves to measure the pause and is not stored.
TEST(BinaryMeasurement, ResumeRecordCarriesItsValues) {
    BinaryBuilder b;
    b.stamp(0x10, 0x00, 0x00).plain().plain().resume(0x10, 0x00, 0x05, 0.7f, 1.5f, 0.25f);
    auto rec = freshRecord();
    ASSERT_TRUE(decodeBinaryMeasurement(rec, b.bytes.data(), b.bytes.size()));
    ASSERT_EQ(rec.sampleCount, 10);
    EXPECT_EQ(rec.sampleTime[9], -1);
    // The file holds a fraction and the record a percentage, so 0.7 becomes 70.
    EXPECT_FLOAT_EQ(rec.rawRso2[9], 70.0f);
    EXPECT_EQ(rec.rawOxHb[9], 1.5f);
    EXPECT_EQ(rec.rawDxHb[9], 0.25f);
}

// The total is the sum of ox and dx, as 0.5 + 0.3 = 0.8, but becomes 0 when ox is zero, negative
// or NaN, or when dx is negative. The rSO2 value is stored whatever the other two are.
TEST(BinaryMeasurement, StoredValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float rso2, ox, dx;
        float storedRso2, toHb;
    };
    const Case cases[] = {
        {0.712f, 0.5f, 0.3f, static_cast<float>(static_cast<double>(0.712f) * 100.0), 0.8f},
        {0.6f, 0.5f, -0.1f, static_cast<float>(static_cast<double>(0.6f) * 100.0), 0.0f},
        {0.6f, 0.0f, 0.3f, static_cast<float>(static_cast<double>(0.6f) * 100.0), 0.0f},
        {0.6f, nan, 0.3f, static_cast<float>(static_cast<double>(0.6f) * 100.0), 0.0f},
        {0.6f, -1.0f, -1.0f, static_cast<float>(static_cast<double>(0.6f) * 100.0), 0.0f},
        {3.0e38f, 1.0f, 1.0f, std::numeric_limits<float>::infinity(), 2.0f},
    };
    for (const auto& c : cases) {
        BinaryBuilder b;
        b.plain(c.rso2, c.ox, c.dx);
        auto rec = freshRecord();
        ASSERT_TRUE(decodeBinaryMeasurement(rec, b.bytes.data(), b.bytes.size()));
        ASSERT_EQ(rec.sampleCount, 1);
        // Exact equality holds because the expected value is also multiplied in double and then
        // narrowed. A reader multiplying in float could differ in the last bit. For 3.0e38 the
        // product is beyond the float range and is stored as infinity.
        EXPECT_EQ(rec.rawRso2[0], c.storedRso2);
        EXPECT_EQ(rec.rawToHb[0], c.toHb);
    }
    EXPECT_NEAR(static_cast<double>(static_cast<float>(static_cast<double>(0.712f) * 100.0)), 71.2, 1e-5);
}

// The header takes 32 bytes and each record 16, so 63 bytes hold one whole record and 64 hold two.
// A file cut inside its header is still accepted, and what is missing reads as zero.
TEST(BinaryMeasurement, TruncatedFiles) {
    BinaryBuilder full({0x24, 0x05, 0x14, 0x10, 0x20, 0x30, 0x11, 0x00, 0x00}, 2, "9876543210123");
    full.stamp(0x10, 0x20, 0x30).plain();
    struct Case {
        size_t size;
        int32_t samples;
        int32_t startHour;
        std::u16string id;
    };
    const Case cases[] = {
        {4, 0, 0, u"0000000000000"},    // magic only: every header field zero
        {9, 0, 10, u"0000000000000"},   // ends inside the start time
        {20, 0, 10, u"9876500000000"},  // ends inside the ID
        {32, 0, 10, u"9876543210123"},  // header without records
        {47, 0, 10, u"9876543210123"},  // a final fragment of 15 bytes is dropped
        {48, 1, 10, u"9876543210123"}, {63, 1, 10, u"9876543210123"}, {64, 2, 10, u"9876543210123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto rec = freshRecord();
        // The buffer stays whole and only the size passed is shortened, so the decoder must go by
        // the size.
        ASSERT_TRUE(decodeBinaryMeasurement(rec, full.bytes.data(), c.size));
        EXPECT_EQ(rec.sampleCount, c.samples);
        EXPECT_EQ(rec.startHour, c.startHour);
        EXPECT_EQ(rec.deviceId, c.id);
    }
}

// The builder is given a count of 3 but 20000 records follow, and all of them must be kept while
// the arrays grow.
TEST(BinaryMeasurement, MoreRecordsThanPlannedKeepTheEarlierSamples) {
    BinaryBuilder b({0x09, 0x12, 0x31, 0x10, 0x00, 0x00, 0x11, 0x00, 0x00}, 3);
    b.stamp(0x10, 0x00, 0x00, 0.5f, 2.0f, 0.5f);
    // Each plain record carries its own index as a value, so a sample lost or moved when the
    // arrays grow shows up. A float holds these whole numbers exactly.
    for (int k = 1; k < 20000; ++k) b.plain(0.6f, static_cast<float>(k), 0.4f);
    auto rec = freshRecord();
    ASSERT_TRUE(decodeBinaryMeasurement(rec, b.bytes.data(), b.bytes.size()));
    ASSERT_EQ(rec.sampleCount, 20000);
    EXPECT_GE(rec.capacity, 20000);
    EXPECT_EQ(rec.sampleTime[0], 36000);
    EXPECT_EQ(rec.rawOxHb[0], 2.0f);
    EXPECT_EQ(rec.rawOxHb[16383], 16383.0f);
    EXPECT_EQ(rec.rawOxHb[19999], 19999.0f);
}

TEST(BinaryMeasurement, PausesOfAlmostADayStopAtTheRecordsMaximum) {
    // Every record resumes almost a day after the one before: each adds about
    // 172,000 break samples, so the record's maximum is reached after a few
    // records and the read stops there, however many records follow.
    BinaryBuilder b;
    for (int k = 0; k < 400; ++k) {
        // The stamp at midnight sets the clock back without adding breaks, so the next resume at
        // 23:59:59 spans almost the whole day again. Two such resumes in a row would add only one
        // break.
        if (k % 2 == 0)
            b.resume(0x23, 0x59, 0x59);
        else
            b.stamp(0x00, 0x00, 0x00);
    }
    auto rec = freshRecord();
    // Reaching the maximum is not a failure: the decoder returns true and keeps the samples up to
    // there.
    ASSERT_TRUE(decodeBinaryMeasurement(rec, b.bytes.data(), b.bytes.size()));
    EXPECT_EQ(rec.sampleCount, MeasurementRecord::kMaxSampleCount);
    EXPECT_EQ(rec.capacity, MeasurementRecord::kMaxSampleCount);
    EXPECT_EQ(rec.sampleTime.size(), static_cast<size_t>(MeasurementRecord::kMaxSampleCount));
}

TEST(BinaryMeasurement, WrongMagicIsRefusedWithTheMessageToShow) {
    TempDir dir;
    ScriptedServices services;
    // The cases are a wrong fourth byte, lower case letters, a file shorter than the magic and an
    // empty file.
    const std::vector<std::vector<uint8_t>> bad = {
        {'P', 'Z', '4', 0, 0x09, 0x12, 0x31}, {'P', 'Z', '4', '9'}, {'p', 'z', '4', '8'}, {'P', 'Z'}, {},
    };
    for (size_t k = 0; k < bad.size(); ++k) {
        SCOPED_TRACE(k);
        auto rec = freshRecord();
        // These values differ from what a reset would leave, so they show that a refused file does
        // not touch the record.
        rec.startHour = 7;
        rec.sampleCount = 3;
        const auto path = dir.write("bad" + std::to_string(k) + ".vmr", bad[k]);
        const ReadResult read = readBinaryMeasurement(rec, services, path);
        EXPECT_EQ(read.failure, ReadFailure::WrongFormat);
        EXPECT_EQ(sourceWords(read.message), u"フォーマットが異なります。");
        EXPECT_TRUE(services.messages.empty());  // the caller shows it
        EXPECT_EQ(rec.startHour, 7);
        EXPECT_EQ(rec.sampleCount, 3);
    }
}

TEST(BinaryMeasurement, UnopenableFilesFailSilently) {
    TempDir dir;
    // A folder is a case of its own, because on POSIX systems opening one for reading can succeed
    // and only the read fails.
    std::filesystem::create_directory(dir.file("folder.vmr"));
    ScriptedServices services;
    for (const char* name : {"missing.vmr", "folder.vmr"}) {
        auto rec = freshRecord();
        rec.sampleCount = 5;
        const ReadResult read = readBinaryMeasurement(rec, services, dir.u16(name));
        EXPECT_EQ(read.failure, ReadFailure::CannotOpen) << name;
        EXPECT_TRUE(read.message.empty());
        EXPECT_EQ(rec.sampleCount, 5);
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST(BinaryMeasurement, HugeFilesAreRefusedBeforeBeingRead) {
    TempDir dir;
    BinaryBuilder b;
    b.stamp(0x10, 0x00, 0x00);
    // The file begins with a valid header and record, so only its size can be the cause of the
    // refusal.
    dir.write("huge.vmr", b.bytes);
    // Sparse: costs no disk space, but its size is past the limit.
    std::filesystem::resize_file(dir.file("huge.vmr"), kMaxBinaryFileBytes + 1);
    ScriptedServices services;
    auto rec = freshRecord();
    EXPECT_EQ(readBinaryMeasurement(rec, services, dir.u16("huge.vmr")).failure, ReadFailure::CannotOpen);
    EXPECT_EQ(rec.sampleCount, 0);
    EXPECT_TRUE(services.messages.empty());
}

TEST(BinaryMeasurement, ReadingShowsAndCreatesNothing) {
    TempDir dir;
    // The parent folder exists beforehand, so a reader that tried to create the device's folder
    // would succeed and be noticed below.
    std::filesystem::create_directories(dir.file("NIRS_VX31/Data"));
    BinaryBuilder b({0x09, 0x12, 0x31, 0x10, 0x00, 0x00, 0x11, 0x00, 0x00}, 1, "0000000054321");
    b.stamp(0x10, 0x00, 0x00);
    const auto path = dir.write("a.VMR", b.bytes);
    ScriptedServices services;
    auto rec = freshRecord();
    const ReadResult read = readBinaryMeasurement(rec, services, path);
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.message.empty());
    EXPECT_EQ(rec.deviceId, u"0000000054321");
    // The device folder is the load command's business.
    EXPECT_FALSE(std::filesystem::exists(dir.file("NIRS_VX31/Data/0000000054321")));
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
}  // namespace vx31
