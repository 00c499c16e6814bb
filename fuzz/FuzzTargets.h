// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the fuzz targets do with one input, shared with the test suite, which
// replays the stored corpus and every input that ever failed. Each function
// returns nullptr when all is well, otherwise the invariant that broke.
// Crashes, hangs and memory errors show up by themselves (sanitizers in the
// fuzzing build, the test's own run otherwise).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/MeasurementRecord.h"
#include "data/MovingAverage.h"

namespace vx31::fuzz {

// Past this many samples the moving average and the export only repeat the
// same work on more data; they are left out to keep runs fast.
constexpr int32_t kRoundTripLimit = 20000;

// Records that live for the whole run, as the viewer's one record does:
// each input is read into the one it was read into before (0 for the input,
// 1 for reading the export back). Allocating the nine arrays afresh for
// every input took half of the fuzzing time.
inline MeasurementRecord& sharedRecord(int which) {
    static MeasurementRecord* records = [] {
        auto* r = new MeasurementRecord[2];
        r[0].initialise();
        r[1].initialise();
        return r;
    }();
    return records[which];
}

inline const char* checkRecord(const MeasurementRecord& r) {
    if (r.sampleCount < 0 || r.sampleCount > r.capacity) return "0 <= sampleCount <= capacity";
    if (r.capacity > MeasurementRecord::kMaxSampleCount) return "capacity <= maximum";
    const auto c = static_cast<size_t>(r.capacity);
    for (size_t n : {r.sampleTime.size(), r.rawRso2.size(), r.rawOxHb.size(), r.rawDxHb.size(), r.rawToHb.size(),
                     r.smoothRso2.size(), r.smoothOxHb.size(), r.smoothDxHb.size(), r.smoothToHb.size()})
        if (n != c) return "every array has capacity entries";
    if (r.deviceId.size() != 13) return "deviceId has 13 characters";
    for (char16_t ch : r.deviceId)
        if (ch < u'0' || ch > u'9') return "deviceId is digits";
    return nullptr;
}

// Smooths, exports and reads the export back: it must read, with every sample.
inline const char* roundTrip(MeasurementRecord& rec, int averageLength) {
    if (rec.sampleCount > kRoundTripLimit) return nullptr;
    applyMovingAverage(rec, averageLength);
    const auto csv = formatMeasurementCsv(rec, averageLength > 1, averageLength);
    MeasurementRecord& back = sharedRecord(1);
    if (decodeCsvMeasurement(back, csv.data(), csv.size()) != ReadFailure::None) return "the export reads back";
    if (back.sampleCount != rec.sampleCount) return "the export keeps every sample";
    return checkRecord(back);
}

// What a refused file must leave as it was.
struct RecordShape {
    int32_t sampleCount, capacity, durationHalfSeconds;
    const int32_t* times;
    explicit RecordShape(const MeasurementRecord& r)
        : sampleCount(r.sampleCount),
          capacity(r.capacity),
          durationHalfSeconds(r.durationHalfSeconds),
          times(r.sampleTime.data()) {}
    bool operator==(const RecordShape&) const = default;
};

inline const char* runBinaryInput(const uint8_t* data, size_t size) {
    MeasurementRecord& rec = sharedRecord(0);
    const RecordShape before(rec);
    if (!decodeBinaryMeasurement(rec, data, size))
        return RecordShape(rec) == before ? nullptr : "a refused file leaves the record untouched";
    if (const char* broken = checkRecord(rec)) return broken;
    return roundTrip(rec, 1 + static_cast<int>(size % 30));
}

inline const char* runCsvBytes(const std::vector<uint8_t>& bytes) {
    MeasurementRecord& rec = sharedRecord(0);
    const RecordShape before(rec);
    if (decodeCsvMeasurement(rec, bytes.data(), bytes.size()) != ReadFailure::None)
        return RecordShape(rec) == before ? nullptr : "a refused file leaves the record untouched";
    if (const char* broken = checkRecord(rec)) return broken;
    return roundTrip(rec, 1 + static_cast<int>(bytes.size() % 30));
}

// The input as it is (its own byte-order mark decides), then behind a UTF-8
// and a UTF-16 LE mark, so that every decoder sees every input.
inline const char* runCsvInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (const char* broken = runCsvBytes(bytes)) return broken;
    const uint8_t utf8[] = {0xEF, 0xBB, 0xBF}, utf16[] = {0xFF, 0xFE};
    bytes.insert(bytes.begin(), std::begin(utf8), std::end(utf8));
    if (const char* broken = runCsvBytes(bytes)) return broken;
    bytes.erase(bytes.begin(), bytes.begin() + 3);
    bytes.insert(bytes.begin(), std::begin(utf16), std::end(utf16));
    return runCsvBytes(bytes);
}

}  // namespace vx31::fuzz
