// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>

#include "data/MeasurementRecord.h"

using namespace vx31;

// Checks the sample storage of MeasurementRecord and the time arithmetic on top of it. A record
// holds nine parallel arrays that share one capacity, and initialise comes first in each test that
// uses a record. Times of day are stored in seconds, but clock, elapsed time and duration are
// computed in half seconds, the spacing of the samples. The duration and folder path functions
// stand alone and need no record.
TEST(MeasurementRecord, InitialiseAllocatesNineArrays) {
    MeasurementRecord r;
    r.initialise();
    EXPECT_EQ(r.capacity, 16384);
    EXPECT_EQ(r.sampleCount, 0);
    EXPECT_EQ(r.durationHalfSeconds, 0);
    for (size_t n : {r.sampleTime.size(), r.rawRso2.size(), r.rawOxHb.size(), r.rawDxHb.size(), r.rawToHb.size(),
                     r.smoothRso2.size(), r.smoothOxHb.size(), r.smoothDxHb.size(), r.smoothToHb.size()})
        EXPECT_EQ(n, 16384u);
}

TEST(MeasurementRecord, GrowCapacityRoundsUpAndNeverShrinks) {
    MeasurementRecord r;
    r.initialise();
    struct Step {
        uint32_t request;
        int32_t capacityAfter;
    } steps[] = {{16384, 16384}, {16385, 16416}, {100, 16416}, {16416, 16416}, {16417, 16448}};
    for (const auto& s : steps) {
        EXPECT_TRUE(r.growCapacity(s.request));
        EXPECT_EQ(r.capacity, s.capacityAfter) << s.request;
        EXPECT_EQ(r.smoothToHb.size(), static_cast<size_t>(s.capacityAfter));
    }
}

TEST(MeasurementRecord, GrowCapacityIsCappedAndComparesUnsigned) {
    MeasurementRecord r;
    r.initialise();
    // A negative count seen as unsigned is huge: never allocated beyond the cap.
    EXPECT_FALSE(r.growCapacity(static_cast<uint32_t>(-1)));
    EXPECT_EQ(r.capacity, MeasurementRecord::kMaxSampleCount);
    // Seven days at two samples a second are 7 * 86400 * 2 = 1209600 samples.
    EXPECT_GE(MeasurementRecord::kMaxSampleCount, 1209600);
    // Nine arrays of four bytes per sample; the product is formed in long long so that it can't
    // overflow an int.
    EXPECT_LE(static_cast<long long>(MeasurementRecord::kMaxSampleCount) * 9 * 4, 200LL * 1000 * 1000);
    EXPECT_TRUE(r.growCapacity(MeasurementRecord::kMaxSampleCount));
}

TEST(MeasurementRecord, GrowCapacityKeepingPreservesSamples) {
    MeasurementRecord r;
    r.initialise();
    // The last slot of the initial capacity, where a copy that stops too early would show.
    r.rawOxHb[16383] = 4.5f;
    r.sampleTime[0] = 36000;
    EXPECT_TRUE(r.growCapacityKeeping(20000));
    // 20000 is already a multiple of 32, yet growth adds a further 32 and gives 20032.
    EXPECT_EQ(r.capacity, 20000 / 32 * 32 + 32);
    EXPECT_EQ(r.rawOxHb[16383], 4.5f);
    EXPECT_EQ(r.sampleTime[0], 36000);
}

TEST(MeasurementRecord, TimeAxisFollowsTheLastAnchor) {
    MeasurementRecord r;
    r.initialise();
    const int32_t times[] = {36000, -1, -1, 36010, -1};
    for (int i = 0; i < 5; ++i) r.sampleTime[i] = times[i];
    r.sampleCount = 5;
    // The anchor at 36000 seconds is 72000 half seconds, and sample 2 lies two steps behind it.
    EXPECT_EQ(r.timeOfDayHalfSeconds(2), 72002);  // 10:00:01
    // Counted from the nearer anchor at sample 3: 2 * 36010 + 1.
    EXPECT_EQ(r.timeOfDayHalfSeconds(4), 72021);  // 10:00:10.5
    EXPECT_TRUE(r.isAnchor(3));
    // Elapsed time runs from sample 0 across the later anchor: 72021 - 72000.
    EXPECT_EQ(r.elapsedHalfSeconds(4), 21);
}

TEST(MeasurementRecord, ElapsedTimeAddsADayAcrossMidnight) {
    MeasurementRecord r;
    r.initialise();
    r.sampleTime[0] = 86399;
    r.sampleTime[1] = 1;
    // Comes to 4 half seconds, the two seconds from 23:59:59 to 00:00:01.
    EXPECT_EQ(r.elapsedHalfSeconds(1), 2 * 1 - 2 * 86399 + 172800);
}

TEST(MeasurementRecord, DurationCases) {
    EXPECT_EQ(computeDurationHalfSeconds(23, 59, 0, 0, 1, 0), 240);
    // Equal start and end count as no time at all, not as a full day.
    EXPECT_EQ(computeDurationHalfSeconds(10, 0, 0, 10, 0, 0), 0);
    EXPECT_EQ(computeDurationHalfSeconds(10, 0, 0, 11, 0, 1), 7202);
}

TEST(MeasurementRecord, DeviceFolderPadsShortIds) {
    EXPECT_EQ(deviceFolderPath(u"/w", u""), u"/w/NIRS_VX31/Data/0000000000000");
    EXPECT_EQ(deviceFolderPath(u"/w", u"12345"), u"/w/NIRS_VX31/Data/0000000012345");
    EXPECT_EQ(deviceFolderPath(u"/w", u"1234500000000"), u"/w/NIRS_VX31/Data/1234500000000");
    EXPECT_EQ(deviceFolderPath(u"/w", u"12345678901234"), u"/w/NIRS_VX31/Data/12345678901234");
}

TEST(MeasurementRecord, ArraysOfMegabytesAreLargeBlocks) {
    // Arrays from a large block's size on start on a huge page, also once
    // grown keeping their values (as the CSV reader grows them); smaller
    // ones are ordinary allocations.
    const size_t large = kLargeBlockBytes / sizeof(float);
    SampleArray<float> a(large);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % kLargeBlockBytes, 0u);
    for (size_t k = 0; k < a.size(); k += 4096) a[k] = static_cast<float>(k);
    // Growing past the first block forces a move to new memory, so both the alignment and the
    // copied values are tested again.
    a.resize(3 * large + 5);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % kLargeBlockBytes, 0u);
    EXPECT_EQ(a[4096], 4096.0f);
    EXPECT_EQ(a[large - 4096], static_cast<float>(large - 4096));

    MeasurementRecord r;
    r.initialise();
    ASSERT_TRUE(r.growCapacity(MeasurementRecord::kMaxSampleCount));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(r.smoothToHb.data()) % kLargeBlockBytes, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(r.sampleTime.data()) % kLargeBlockBytes, 0u);
}
