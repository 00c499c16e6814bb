#include "data/BinaryMeasurement.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "data/SampleSlots.h"
#include "platform/SystemServices.h"

namespace vx31 {

namespace {

constexpr std::array<int8_t, 256> makeBcdTable() {
    std::array<int8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const int hi = b >> 4, lo = b & 0x0F;
        // Without a leading zero the text is one digit for b < 0x10.
        if (hi == 0) {
            t[b] = static_cast<int8_t>(lo <= 9 ? lo : 0);
        } else if (hi > 9) {
            t[b] = 0;  // starts with a letter
        } else {
            t[b] = static_cast<int8_t>(lo <= 9 ? hi * 10 + lo : hi);
        }
    }
    return t;
}

constexpr std::array<int8_t, 256> kBcd = makeBcdTable();

uint8_t byteAt(const uint8_t* data, size_t size, size_t offset) { return offset < size ? data[offset] : 0; }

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

int32_t decodeBcdByte(uint8_t b) { return kBcd[b]; }

bool decodeBinaryMeasurement(MeasurementRecord& rec, const uint8_t* data, size_t size) {
    if (size < 4 || std::memcmp(data, "PZ48", 4) != 0) return false;

    // Header bytes beyond the end of a truncated file read as zero.
    auto bcd = [&](size_t off) { return decodeBcdByte(byteAt(data, size, off)); };
    rec.startYear = bcd(4);
    rec.startMonth = bcd(5);
    rec.startDay = bcd(6);
    rec.startHour = bcd(7);
    rec.startMinute = bcd(8);
    rec.startSecond = bcd(9);
    rec.endHour = bcd(10);
    rec.endMinute = bcd(11);
    rec.endSecond = bcd(12);
    const uint32_t planned = byteAt(data, size, 13) | (static_cast<uint32_t>(byteAt(data, size, 14)) << 8);
    std::u16string id(13, u'0');
    for (size_t k = 0; k < 13; ++k) {
        const uint8_t c = byteAt(data, size, 15 + k);
        if (c >= '0' && c <= '9') id[k] = static_cast<char16_t>(c);
    }
    rec.deviceId = id;
    rec.stoppedAtMaximum = false;
    rec.growCapacity(planned);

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

bool readBinaryMeasurement(MeasurementRecord& record, SystemServices& services, const std::u16string& workingDirectory,
                           const std::u16string& path, ReadFailure* failure) {
    const auto bytes = services.readFile(path, kMaxBinaryFileBytes);
    if (!bytes) {
        if (failure) *failure = ReadFailure::CannotOpen;
        return false;
    }
    if (!decodeBinaryMeasurement(record, bytes->data(), bytes->size())) {
        services.messageBox(u"フォーマットが異なります。");
        if (failure) *failure = ReadFailure::WrongFormat;
        return false;
    }
    const std::u16string folder = deviceFolderPath(workingDirectory, record.deviceId);
    const auto found = services.findFiles(folder);
    bool isDirectory = false;
    for (const auto& e : found) isDirectory = isDirectory || e.isDirectory;
    if (!isDirectory) services.createDirectory(folder);
    if (failure) *failure = ReadFailure::None;
    return true;
}

}  // namespace vx31
