// SPDX-License-Identifier: Apache-2.0
// A synthesized measurement through the whole chain: binary file, CSV
// export, CSV read, export again.

#include <cmath>

#include "DataTestSupport.h"
#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/MovingAverage.h"
#include "data/SyntheticMeasurement.h"

namespace vx31 {
namespace {

using testing::freshRecord;
using testing::timesOf;

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns a record. After a failed read the caller therefore still gets a record and goes on.
MeasurementRecord readCsvBytes(const std::vector<uint8_t>& bytes) {
    auto rec = freshRecord();
    EXPECT_EQ(decodeCsvMeasurement(rec, bytes.data(), bytes.size()), ReadFailure::None);
    return rec;
}

TEST(RoundTrip, BinaryToCsvAndBackKeepsHeaderAnchorsBreaksAndValues) {
    for (const bool midnight : {false, true}) {
        SCOPED_TRACE(midnight);
        SynthOptions o;
        o.hours = 2;
        o.seed = 99;
        o.pauses = 3;
        o.restarts = 3;
        o.crossMidnight = midnight;
        const auto file = synthesizeBinaryMeasurement(o);
        auto original = freshRecord();
        ASSERT_TRUE(decodeBinaryMeasurement(original, file.data(), file.size()));

        // The flag false asks for the raw values, so the comparison below is with the raw arrays.
        const auto csv = formatMeasurementCsv(original, false, 1);
        const auto back = readCsvBytes(csv);
        EXPECT_EQ(back.deviceId, original.deviceId);
        EXPECT_EQ(back.startYear, original.startYear);
        EXPECT_EQ(back.startMonth, original.startMonth);
        EXPECT_EQ(back.startDay, original.startDay);
        EXPECT_EQ(back.startHour, original.startHour);
        EXPECT_EQ(back.startMinute, original.startMinute);
        EXPECT_EQ(back.startSecond, original.startSecond);
        EXPECT_EQ(back.endHour, original.endHour);
        EXPECT_EQ(back.endMinute, original.endMinute);
        EXPECT_EQ(back.endSecond, original.endSecond);
        EXPECT_EQ(back.durationHalfSeconds, original.durationHalfSeconds);
        // Must stop the test on a mismatch, as the loop below indexes both records by the
        // original's count.
        ASSERT_EQ(back.sampleCount, original.sampleCount);
        EXPECT_EQ(timesOf(back), timesOf(original));
        for (int32_t i = 0; i < original.sampleCount; ++i) {
            const auto k = static_cast<size_t>(i);
            ASSERT_EQ(back.rawOxHb[k] >= 0, original.rawOxHb[k] >= 0) << i;
            // For a break sample it is enough that both sides are breaks; its other values are not
            // compared.
            if (original.rawOxHb[k] < 0) continue;
            // Rounding to two decimals moves a value by up to 0.005, and to five decimals by up to
            // 0.000005. The tolerances are these limits plus a little slack for float error.
            ASSERT_NEAR(back.rawRso2[k], original.rawRso2[k], 0.0051) << i;
            ASSERT_NEAR(back.rawOxHb[k], original.rawOxHb[k], 0.0000051) << i;
            ASSERT_NEAR(back.rawDxHb[k], original.rawDxHb[k], 0.0000051) << i;
        }

        // From the second export on, nothing changes any more.
        const auto second = formatMeasurementCsv(back, false, 1);
        // The first export may round values. What was read back is already rounded, so writing it,
        // reading it and writing it again must give the same bytes.
        const auto third = formatMeasurementCsv(readCsvBytes(second), false, 1);
        EXPECT_EQ(second, third);

        // The smoothed export reads back as well.
        applyMovingAverage(original, 30);
        // Compares the count and times alone: the values in this file are averages and differ from
        // the raw ones. Equal times show that anchors are kept by smoothing.
        const auto smoothed = readCsvBytes(formatMeasurementCsv(original, true, 30));
        EXPECT_EQ(smoothed.sampleCount, original.sampleCount);
        EXPECT_EQ(timesOf(smoothed), timesOf(original));
    }
}

}  // namespace
}  // namespace vx31
