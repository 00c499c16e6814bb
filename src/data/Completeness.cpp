// SPDX-License-Identifier: Apache-2.0
#include "data/Completeness.h"

#include "data/BinaryMeasurement.h"

namespace vx31 {

namespace {

constexpr int64_t kDayHalfSeconds = 172800;

// Leaves `complete` at its default of true, so the callers only have to clear it.
Completeness counted(const MeasurementRecord& r) {
    Completeness c;
    c.expectedHalfSeconds = r.durationHalfSeconds;
    c.samples = r.sampleCount;
    return c;
}

}  // namespace

Completeness binaryCompleteness(const MeasurementRecord& r, uint64_t fileBytes, int64_t lastRecordOfDay) {
    Completeness c = counted(r);
    // With a 32-byte header, an 85-byte file gives (85 - 32) % 16 = 5, and a 20-byte file gives
    // 20.
    c.trailingBytes = static_cast<int64_t>(
        fileBytes < kBinaryHeaderSize ? fileBytes : (fileBytes - kBinaryHeaderSize) % kBinaryRecordSize);
    if (fileBytes < kBinaryHeaderSize || c.trailingBytes != 0) {
        c.complete = false;
        return c;
    }
    // The last record read need not be the file's last here, so comparing it with the end time
    // could wrongly report a cut.
    if (r.stoppedAtMaximum) return c;
    if (r.sampleCount <= 0) {
        c.complete = false;  // the device writes the first record as it starts
        return c;
    }
    const int64_t end = 2 * (int64_t{r.endHour} * 3600 + int64_t{r.endMinute} * 60 + r.endSecond);
    // The second modulo lifts a negative remainder into 0 to 172799: end 20 and last record 172799
    // give 21, across midnight.
    const int64_t shortBy = ((end - lastRecordOfDay) % kDayHalfSeconds + kDayHalfSeconds) % kDayHalfSeconds;
    // A last record half a second after the end wraps to 172799, which the second test accepts.
    c.complete = shortBy <= kEndTimeSlackHalfSeconds || shortBy >= kDayHalfSeconds / 2;
    return c;
}

Completeness csvCompleteness(const MeasurementRecord& r, bool headerWhole, int64_t trailingBytes) {
    Completeness c = counted(r);
    c.trailingBytes = trailingBytes;
    c.complete = headerWhole && trailingBytes == 0;
    return c;
}

std::string completenessWarning(const Completeness& c) {
    if (c.complete) return {};
    std::string out = "incomplete: " + std::to_string(c.samples) + " samples of " +
                      std::to_string(c.expectedHalfSeconds) + " half-seconds";
    // A CSV file with missing header lines can be incomplete without such bytes.
    if (c.trailingBytes > 0) out += "; " + std::to_string(c.trailingBytes) + " bytes past the last whole record";
    return out;
}

}  // namespace vx31
