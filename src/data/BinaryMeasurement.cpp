#include "data/BinaryMeasurement.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "data/SampleSlots.h"
#include "platform/SystemServices.h"

namespace vx31 {

namespace {

constexpr const std::array<int8_t, 256>& kBcd = kBcdTable;

float readFloat(const uint8_t* p) {
    uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The device stores saturation as a fraction; the viewer works in percent.
// Out-of-range products become infinities, as the processor's conversion
// gives them, instead of an undefined conversion.
float percentOf(float fraction) {
    const double v = static_cast<double>(fraction) * 100.0;
    if (std::isnan(v)) return static_cast<float>(v);
    if (v > FLT_MAX) return INFINITY;
    if (v < -FLT_MAX) return -INFINITY;
    return static_cast<float>(v);
}

struct Writer {
    MeasurementRecord& rec;
    int64_t i = 0;
    bool full = false;

    bool reserve(int64_t n) {
        if (full) return false;
        if (!ensureSampleSlots(rec, i + n)) full = true;
        return !full;
    }
    void put(int32_t time, float r, float ox, float dx, float to) {
        const auto k = static_cast<size_t>(i++);
        rec.sampleTime[k] = time;
        rec.rawRso2[k] = r;
        rec.rawOxHb[k] = ox;
        rec.rawDxHb[k] = dx;
        rec.rawToHb[k] = to;
    }
};

}  // namespace

bool decodeBinaryMeasurement(MeasurementRecord& rec, const uint8_t* data, size_t size) {
    const auto header = parseBinaryHeader(data, size);
    if (!header) return false;
    rec.startYear = header->startYear;
    rec.startMonth = header->startMonth;
    rec.startDay = header->startDay;
    rec.startHour = header->startHour;
    rec.startMinute = header->startMinute;
    rec.startSecond = header->startSecond;
    rec.endHour = header->endHour;
    rec.endMinute = header->endMinute;
    rec.endSecond = header->endSecond;
    rec.deviceId = header->deviceId;
    rec.stoppedAtMaximum = false;
    rec.growCapacity(header->plannedCount);

    // The reference triple: index r and half-second time T of the last time
    // stamp or resume record, and E, the half-second time against which the
    // next resume record measures its pause.
    int64_t r = 0;
    int64_t T = 2 * (static_cast<int64_t>(rec.startHour) * 3600 + rec.startMinute * 60 + rec.startSecond);
    int64_t E = T;
    Writer w{rec};

    // A final fragment shorter than a record is dropped: its missing bytes
    // have no defined content.
    const size_t records = size > kBinaryHeaderSize ? (size - kBinaryHeaderSize) / kBinaryRecordSize : 0;
    for (size_t n = 0; n < records && !w.full; ++n) {
        const uint8_t* p = data + kBinaryHeaderSize + n * kBinaryRecordSize;
        const uint8_t sec = p[0], min = p[1], hour = p[2], flag = p[3];
        const float fraction = readFloat(p + 4), ox = readFloat(p + 8), dx = readFloat(p + 12);
        const float r100 = percentOf(fraction);
        const float to = (ox > 0.0f && dx > 0.0f) ? ox + dx : 0.0f;
        const bool valid = hour < 0x24 && min < 0x60 && sec < 0x60;
        const int64_t t = static_cast<int64_t>(kBcd[hour]) * 3600 + kBcd[min] * 60 + kBcd[sec];

        if (valid && flag == 0x00) {  // time stamp: a new segment
            if (!w.reserve(1)) break;
            r = w.i;
            w.put(static_cast<int32_t>(t), r100, ox, dx, to);
            T = 2 * t;
            E = T;
        } else if (valid && flag == 0x80) {  // resume after a pause
            const int64_t g = 2 * t - E - 1;
            const int64_t breaks = g > 1 ? g : 1;
            // Fill what fits of the gap; a gap beyond the record's maximum
            // ends the read there.
            for (int64_t b = 0; b < breaks; ++b) {
                if (!w.reserve(1)) break;
                w.put(-1, -1.0f, -1.0f, -1.0f, -1.0f);
            }
            if (!w.reserve(1)) break;
            r = w.i;
            w.put(-1, r100, ox, dx, to);
            T = 2 * t;
            E = T;
        } else {  // plain record
            if (!w.reserve(1)) break;
            w.put(-1, r100, ox, dx, to);
            E = T - r + w.i;
        }
    }

    rec.sampleCount = static_cast<int32_t>(w.i);
    rec.durationHalfSeconds = computeDurationHalfSeconds(rec.startHour, rec.startMinute, rec.startSecond, rec.endHour,
                                                         rec.endMinute, rec.endSecond);
    return true;
}

ReadResult readBinaryMeasurement(MeasurementRecord& record, FileSystem& files, const std::u16string& path) {
    const auto bytes = files.readFile(path, kMaxBinaryFileBytes);
    if (!bytes) return readResultOf(ReadFailure::CannotOpen);
    if (!decodeBinaryMeasurement(record, bytes->data(), bytes->size())) return readResultOf(ReadFailure::WrongFormat);
    return {};
}

}  // namespace vx31
