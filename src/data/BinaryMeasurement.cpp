// SPDX-License-Identifier: Apache-2.0
#include "data/BinaryMeasurement.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/SystemServices.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A record is a time stamp (flag 0x00) or a resume record (0x80) only with
// a valid time; every other record is plain. The flag alone settles most
// records: the device writes plain records with flag 0x01.
inline bool isPlain(const uint8_t* p) { return (p[3] & 0x7F) != 0 || !(p[2] < 0x24 && p[1] < 0x60 && p[0] < 0x60); }

inline int64_t secondsOf(const uint8_t* p) {
    return static_cast<int64_t>(kBcd[p[2]]) * 3600 + kBcd[p[1]] * 60 + kBcd[p[0]];
}

// Where a walk over the records stands. The counting pass and the decoding
// pass walk alike; the first only counts what the second writes.
struct Walk {
    int64_t i = 0;         // samples given so far
    int64_t limit = 0;     // samples the walk may give
    bool stopped = false;  // a sample beyond the limit was due; the walk ends
    // The reference triple: index r and half-second time T of the last time
    // stamp or resume record, and E, the half-second time against which the
    // next resume record measures its pause.
    int64_t r = 0, T = 0, E = 0;

    Walk(const BinaryHeader& h, int64_t samples) : limit(samples) {
        T = 2 * (static_cast<int64_t>(h.startHour) * 3600 + h.startMinute * 60 + h.startSecond);
        E = T;
    }

    // Gives n more samples when they fit under the limit; otherwise the
    // walk ends at the limit (what fits of a pause is filled, then the read
    // stops there).
    bool give(int64_t n) {
        if (n <= limit - i) {
            i += n;
            return true;
        }
        i = limit;
        stopped = true;
        return false;
    }
    // Break samples a resume record at `seconds` puts before its own sample.
    int64_t breaksBefore(int64_t seconds) const {
        const int64_t g = 2 * seconds - E - 1;
        return g > 1 ? g : 1;
    }
    void afterPlain() { E = T - r + i; }
    // The device clock's time of the last sample given, in half seconds of
    // the day: the last time stamp or resume record and a half second a
    // record since.
    int64_t lastOfDay() const { return T + (i - 1 - r); }
    // The time stamp or resume record whose sample is `index`.
    void anchorAt(int64_t index, int64_t seconds) {
        r = index;
        T = 2 * seconds;
        E = T;
    }
};

#if defined(__SSE2__)
// Past groups of eight records whose flags alone make them plain.
inline const uint8_t* skipPlainByFlags(const uint8_t* p, const uint8_t* end) {
    const __m128i mask = _mm_set1_epi32(0x7F000000), zero = _mm_setzero_si128();
    auto flagged = [&](const uint8_t* q) {
        auto load = [](const uint8_t* r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(r)); };
        const __m128i heads = _mm_unpacklo_epi64(_mm_unpacklo_epi32(load(q), load(q + 16)),
                                                 _mm_unpacklo_epi32(load(q + 32), load(q + 48)));
        return _mm_cmpeq_epi32(_mm_and_si128(heads, mask), zero);
    };
    while (end - p >= static_cast<ptrdiff_t>(8 * kBinaryRecordSize)) {
        const __m128i special = _mm_or_si128(flagged(p), flagged(p + 4 * kBinaryRecordSize));
        if (_mm_movemask_epi8(special) != 0) break;
        p += 8 * kBinaryRecordSize;
    }
    return p;
}
#endif

// First pass: the samples the records give, up to the walk's limit. Only
// the time and flag bytes are looked at.
void countSamples(Walk& w, const uint8_t* p, size_t records) {
    const uint8_t* const end = p + records * kBinaryRecordSize;
    while (p < end && !w.stopped) {
        const uint8_t* const run = p;
#if defined(__SSE2__)
        p = skipPlainByFlags(p, end);
#endif
        while (p < end && isPlain(p)) p += kBinaryRecordSize;
        if (p != run) {
            if (!w.give((p - run) / static_cast<ptrdiff_t>(kBinaryRecordSize))) return;
            w.afterPlain();
            continue;
        }
        const int64_t seconds = secondsOf(p);
        if (p[3] == 0x80 && !w.give(w.breaksBefore(seconds))) return;
        const int64_t at = w.i;
        if (!w.give(1)) return;
        w.anchorAt(at, seconds);
        p += kBinaryRecordSize;
    }
}

struct Arrays {
    int32_t* time;
    float *rso2, *ox, *dx, *to;
};

inline void putSample(const Arrays& a, int64_t i, int32_t time, const uint8_t* p) {
    const float ox = readFloat(p + 8), dx = readFloat(p + 12);
    const auto k = static_cast<size_t>(i);
    a.time[k] = time;
    a.rso2[k] = percentOf(readFloat(p + 4));
    a.ox[k] = ox;
    a.dx[k] = dx;
    a.to[k] = (ox > 0.0f && dx > 0.0f) ? ox + dx : 0.0f;
}

#if defined(__SSE2__)
// Four plain records at once, with the same bits as putSample: rSO2 in
// percent, toHb is oxHb + dxHb where both are positive.
// False, writing nothing, when one of the four may be a time stamp or a
// resume record.
inline bool putFourPlain(const Arrays& a, int64_t i, const uint8_t* p) {
    __m128 head = _mm_loadu_ps(reinterpret_cast<const float*>(p));
    __m128 rso2 = _mm_loadu_ps(reinterpret_cast<const float*>(p + 16));
    __m128 ox = _mm_loadu_ps(reinterpret_cast<const float*>(p + 32));
    __m128 dx = _mm_loadu_ps(reinterpret_cast<const float*>(p + 48));
    _MM_TRANSPOSE4_PS(head, rso2, ox, dx);  // now one field of the four records each
    const __m128i flags = _mm_and_si128(_mm_castps_si128(head), _mm_set1_epi32(0x7F000000));
    if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(flags, _mm_setzero_si128()))) != 0) return false;

    // percentOf's product in double is exact (a float's 24 significant bits
    // times 100's 7 fit in 53), so its conversion is the one rounding of a
    // float multiply: the same bits, with infinities beyond the float range
    // and NaN kept. A test holds the fractions next to FLT_MAX / 100 to it.
    const __m128 r = _mm_mul_ps(rso2, _mm_set1_ps(100.0f));

    const __m128 zero = _mm_setzero_ps();
    const __m128 bothPositive = _mm_and_ps(_mm_cmpgt_ps(ox, zero), _mm_cmpgt_ps(dx, zero));
    const __m128 to = _mm_and_ps(bothPositive, _mm_add_ps(ox, dx));

    const auto k = static_cast<size_t>(i);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a.time + k), _mm_set1_epi32(-1));
    _mm_storeu_ps(a.rso2 + k, r);
    _mm_storeu_ps(a.ox + k, ox);
    _mm_storeu_ps(a.dx + k, dx);
    _mm_storeu_ps(a.to + k, to);
    return true;
}
#endif

#if defined(__SSE2__)
// Up to `blocks` groups of four plain records from p into the arrays from
// sample i on; stops before a group that holds another record. Returns
// where it stopped.
const uint8_t* putPlainBlocks(const Arrays& arrays, int64_t& i, const uint8_t* p, size_t blocks) {
    const Arrays a = arrays;  // in registers: the stores cannot change them
    int64_t k = i;
    for (; blocks > 0 && putFourPlain(a, k, p); --blocks) {
        p += 4 * kBinaryRecordSize;
        k += 4;
    }
    i = k;
    return p;
}
#endif

// Second pass: the samples into the arrays, which hold the walk's limit.
void decodeSamples(Walk& w, const uint8_t* p, size_t records, const Arrays& a) {
    const uint8_t* const end = p + records * kBinaryRecordSize;
    while (p < end && !w.stopped) {
#if defined(__SSE2__)
        const auto blocks = static_cast<size_t>(
            std::min<int64_t>((end - p) / static_cast<ptrdiff_t>(4 * kBinaryRecordSize), (w.limit - w.i) / 4));
        if (blocks > 0) {
            const uint8_t* const from = p;
            p = putPlainBlocks(a, w.i, p, blocks);
            if (p != from) {
                w.afterPlain();
                continue;
            }
        }
#endif
        const int64_t at = w.i;
        if (isPlain(p)) {
            if (!w.give(1)) return;
            putSample(a, at, -1, p);
            w.afterPlain();
        } else if (p[3] == 0x00) {  // time stamp: a new segment
            const int64_t seconds = secondsOf(p);
            if (!w.give(1)) return;
            putSample(a, at, static_cast<int32_t>(seconds), p);
            w.anchorAt(at, seconds);
        } else {  // resume after a pause: break samples fill the gap
            const int64_t seconds = secondsOf(p);
            const int64_t breaks = w.breaksBefore(seconds);
            const auto n = static_cast<size_t>(std::min(breaks, w.limit - at));
            std::fill_n(a.time + at, n, -1);
            for (float* v : {a.rso2, a.ox, a.dx, a.to}) std::fill_n(v + at, n, -1.0f);
            if (!w.give(breaks)) return;
            const int64_t own = w.i;
            if (!w.give(1)) return;
            putSample(a, own, -1, p);
            w.anchorAt(own, seconds);
        }
        p += kBinaryRecordSize;
    }
}

// The header's fields into the record, which then holds `counted` samples:
// the arrays are allocated here, once, when they are too small.
Arrays takeHeader(MeasurementRecord& rec, const BinaryHeader& header, const Walk& counted) {
    rec.startYear = header.startYear;
    rec.startMonth = header.startMonth;
    rec.startDay = header.startDay;
    rec.startHour = header.startHour;
    rec.startMinute = header.startMinute;
    rec.startSecond = header.startSecond;
    rec.endHour = header.endHour;
    rec.endMinute = header.endMinute;
    rec.endSecond = header.endSecond;
    rec.deviceId = header.deviceId;
    rec.stoppedAtMaximum = counted.stopped;
    rec.sampleCount = 0;
    rec.durationHalfSeconds = computeDurationHalfSeconds(rec.startHour, rec.startMinute, rec.startSecond, rec.endHour,
                                                         rec.endMinute, rec.endSecond);
    rec.growCapacity(static_cast<uint32_t>(counted.i));
    return {rec.sampleTime.data(), rec.rawRso2.data(), rec.rawOxHb.data(), rec.rawDxHb.data(), rec.rawToHb.data()};
}

// A final fragment shorter than a record is dropped: its missing bytes have
// no defined content.
size_t wholeRecords(size_t size) {
    return size > kBinaryHeaderSize ? (size - kBinaryHeaderSize) / kBinaryRecordSize : 0;
}

// Up to `count` bytes; fewer only at the end of the file, -1 on an error.
ptrdiff_t readUpTo(FileReader& file, uint8_t* out, size_t count) {
    size_t got = 0;
    while (got < count) {
        const ptrdiff_t n = file.read(out + got, count - got);
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ptrdiff_t>(got);
}

// The records after the header (the file stands behind it), piece by piece
// through `buffer`: use(records, count) for the whole records of each piece
// until the file ends or `use` says it has had enough. A record cut by the
// end of a piece is completed by the next. False on a read error.
template <class Use>
bool forEachPiece(FileReader& file, uint8_t* buffer, size_t bufferBytes, Use&& use) {
    size_t held = 0;  // the start of a record the last piece cut
    for (;;) {
        const size_t wanted = bufferBytes - held;
        const ptrdiff_t n = readUpTo(file, buffer + held, wanted);
        if (n < 0) return false;
        held += static_cast<size_t>(n);
        const size_t records = held / kBinaryRecordSize;
        if (records > 0 && !use(buffer, records)) return true;
        if (static_cast<size_t>(n) < wanted) return true;  // the end of the file
        const size_t used = records * kBinaryRecordSize;
        std::memmove(buffer, buffer + used, held - used);
        held -= used;
    }
}

}  // namespace

std::optional<BinarySampleCount> countBinarySamples(const uint8_t* data, size_t size) {
    const auto header = parseBinaryHeader(data, size);
    if (!header) return std::nullopt;
    Walk w(*header, MeasurementRecord::kMaxSampleCount);
    countSamples(w, data + kBinaryHeaderSize, wholeRecords(size));
    return BinarySampleCount{static_cast<int32_t>(w.i), w.stopped};
}

bool decodeBinaryMeasurement(MeasurementRecord& rec, const uint8_t* data, size_t size) {
    const auto header = parseBinaryHeader(data, size);
    if (!header) return false;
    const size_t records = wholeRecords(size);
    Walk counted(*header, MeasurementRecord::kMaxSampleCount);
    countSamples(counted, data + kBinaryHeaderSize, records);
    const Arrays arrays = takeHeader(rec, *header, counted);
    Walk w(*header, counted.i);
    decodeSamples(w, data + kBinaryHeaderSize, records, arrays);
    rec.sampleCount = static_cast<int32_t>(w.i);
    rec.completeness = binaryCompleteness(rec, size, counted.lastOfDay());
    return true;
}

ReadFailure readBinaryFile(MeasurementRecord& rec, FileSystem& files, const std::u16string& path, size_t bufferBytes) {
    const auto file = files.openFile(path, kMaxBinaryFileBytes);
    if (!file) return ReadFailure::CannotOpen;
    uint8_t head[kBinaryHeaderSize];
    const ptrdiff_t headBytes = readUpTo(*file, head, sizeof head);
    if (headBytes < 0) return ReadFailure::CannotOpen;
    const auto header = parseBinaryHeader(head, static_cast<size_t>(headBytes));
    if (!header) return ReadFailure::WrongFormat;

    // Two passes over the file through one buffer instead of the file held
    // whole: the load needs the record's arrays and this buffer, however
    // long the measurement.
    if (bufferBytes < kBinaryRecordSize) bufferBytes = kBinaryRecordSize;
    const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(bufferBytes);
    Walk counted(*header, MeasurementRecord::kMaxSampleCount);
    if (static_cast<size_t>(headBytes) == kBinaryHeaderSize &&
        !forEachPiece(*file, buffer.get(), bufferBytes, [&](const uint8_t* records, size_t count) {
            countSamples(counted, records, count);
            return !counted.stopped;
        }))
        return ReadFailure::CannotOpen;

    // From here on the record is filled.
    const Arrays arrays = takeHeader(rec, *header, counted);
    if (counted.i == 0) {
        rec.completeness = binaryCompleteness(rec, file->size(), counted.lastOfDay());
        return ReadFailure::None;
    }
    Walk w(*header, counted.i);
    const bool read = file->rewind() && readUpTo(*file, head, sizeof head) == headBytes &&
                      forEachPiece(*file, buffer.get(), bufferBytes, [&](const uint8_t* records, size_t count) {
                          decodeSamples(w, records, count, arrays);
                          return w.i < w.limit;
                      });
    // Should the file change between the passes, the arrays still bound
    // what is written: never more than the first pass counted.
    rec.sampleCount = static_cast<int32_t>(w.i);
    rec.completeness = binaryCompleteness(rec, file->size(), counted.lastOfDay());
    return read ? ReadFailure::None : ReadFailure::CannotOpen;
}

ReadResult readBinaryMeasurement(MeasurementRecord& record, FileSystem& files, const std::u16string& path) {
    return readResultOf(readBinaryFile(record, files, path, kBinaryReadBufferBytes));
}

}  // namespace vx31
