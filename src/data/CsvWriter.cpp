// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "data/CsvMeasurement.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"
#include "platform/TextCodec.h"

namespace vx31 {

namespace {

using Bytes = std::vector<uint8_t>;

void append(Bytes& out, const char* text, size_t n) { out.insert(out.end(), text, text + n); }

// Appends a header line written in text mode: every "\n" becomes CR LF.
void appendHeaderLine(Bytes& out, std::u16string_view text) {
    for (const char c : encodeCp932(text)) {
        if (c == '\n') out.push_back('\r');
        out.push_back(static_cast<uint8_t>(c));
    }
}

std::u16string twoDigits(int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
    return fromUtf8(buf);
}

// Two decimal digits of v < 100.
char* twoDigitsAt(char* p, uint32_t v) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
}

// "%02d:%02d:%02d," for non-negative values; hours may have more digits.
char* putClock(char* p, uint32_t hours, uint32_t minutes, uint32_t seconds) {
    if (hours < 100) {
        p = twoDigitsAt(p, hours);
    } else {
        p = std::to_chars(p, p + 16, hours).ptr;
    }
    *p++ = ':';
    p = twoDigitsAt(p, minutes);
    *p++ = ':';
    p = twoDigitsAt(p, seconds);
    *p++ = ',';
    return p;
}

constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000};

// "00" to "99".
constexpr auto kDigitPairsTable = [] {
    std::array<char, 200> pairs{};
    for (int v = 0; v < 100; ++v) {
        pairs[static_cast<size_t>(2 * v)] = static_cast<char>('0' + v / 10);
        pairs[static_cast<size_t>(2 * v + 1)] = static_cast<char>('0' + v % 10);
    }
    return pairs;
}();
constexpr const char* kDigitPairs = kDigitPairsTable.data();

// printf's "%2.2f" / "%2.5f": fixed notation, correctly rounded, at least two
// characters wide; inf and nan as the C library spells them.
//
// Most values take the exact integer route: a float is m * 2^e with m below
// 2^24, so value * 10^precision is m * 10^precision (below 2^41) shifted by
// e, and rounding that shift half to even is exactly the rounding of the
// exact binary value that printf performs. Values of 2^46 and more, inf and
// nan go through to_chars, which gives the same digits.
template <int precision>
char* putFixed(char* p, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 31;
    const int exponentField = static_cast<int>((bits >> 23) & 0xFF);
    uint32_t mantissa = bits & 0x7FFFFF;
    int e;
    if (exponentField == 0) {
        e = -149;  // subnormal or zero
    } else {
        mantissa |= 0x800000;
        e = exponentField - 150;
    }
    if (exponentField == 0xFF || e > 22) {
        char* start = p;
        p = std::to_chars(p, p + 400, static_cast<double>(value), std::chars_format::fixed, precision).ptr;
        if (p - start < 2) {  // pad to the width of two
            const size_t n = static_cast<size_t>(p - start);
            std::memmove(start + 2 - n, start, n);
            std::memset(start, ' ', 2 - n);
            p = start + 2;
        }
        return p;
    }
    constexpr uint64_t scale = kPowersOfTen[precision];  // a constant divisor: no division instruction
    uint64_t scaled = static_cast<uint64_t>(mantissa) * scale;
    if (e >= 0) {
        scaled <<= e;
    } else {
        const int shift = -e;
        if (shift >= 64) {
            scaled = 0;  // below half a unit of the last digit: scaled < 2^41 <= 2^(shift-1)
        } else {
            const uint64_t q = scaled >> shift;
            const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
            const uint64_t half = uint64_t{1} << (shift - 1);
            scaled = q + ((rest > half || (rest == half && (q & 1))) ? 1 : 0);
        }
    }
    if (negative) *p++ = '-';
    const uint64_t whole = scaled / scale;
    auto fraction = static_cast<uint32_t>(scaled % scale);
    if (whole < 100) {
        if (whole >= 10) *p++ = kDigitPairs[2 * whole];
        *p++ = kDigitPairs[2 * whole + 1];
    } else {
        p = std::to_chars(p, p + 24, whole).ptr;
    }
    *p++ = '.';
    // Two digits at a time from the right, the odd one first.
    char* digit = p + precision;
    for (int k = precision; k >= 2; k -= 2) {
        digit -= 2;
        std::memcpy(digit, kDigitPairs + 2 * (fraction % 100), 2);
        fraction /= 100;
    }
    if (precision % 2) *--digit = static_cast<char>('0' + fraction);
    return p + precision;
}

}  // namespace

std::vector<uint8_t> formatMeasurementCsv(const MeasurementRecord& rec, bool smoothed, int averageLength) {
    Bytes out;
    const int32_t count = std::max(0, std::min(rec.sampleCount, rec.capacity));
    out.reserve(static_cast<size_t>(count) * 56 + 256);

    // Line 1: the two formats "VX31,ID %s," and "測定日時,%d年,..." in one line.
    std::u16string id = rec.deviceId;
    if (id.size() < 13) id.insert(0, 13 - id.size(), u'0');
    std::u16string line1 = u"VX31,ID " + id + u",測定日時," + toU16(2000LL + rec.startYear) + u"年," +
                           twoDigits(rec.startMonth) + u"月" + twoDigits(rec.startDay) + u"日," +
                           twoDigits(rec.startHour) + u"時" + twoDigits(rec.startMinute) + u"分" +
                           twoDigits(rec.startSecond) + u"\n";
    appendHeaderLine(out, line1);
    const std::u16string endTime =
        twoDigits(rec.endHour) + u"時" + twoDigits(rec.endMinute) + u"分" + twoDigits(rec.endSecond) + u"\n";
    if (smoothed) {
        appendHeaderLine(out, u"移動平均," + toU16(averageLength) + u",終了時刻,,," + endTime);
    } else {
        appendHeaderLine(out, u",,終了時刻,,," + endTime);
    }
    appendHeaderLine(out, u"測定時刻,経過時間,rSO2[%],oxHb[Index],dxHb[Index],toHb[Index]\n");

    const float* rso2 = smoothed ? rec.smoothRso2.data() : rec.rawRso2.data();
    const float* ox = smoothed ? rec.smoothOxHb.data() : rec.rawOxHb.data();
    const float* dx = smoothed ? rec.smoothDxHb.data() : rec.rawDxHb.data();
    const float* to = smoothed ? rec.smoothToHb.data() : rec.rawToHb.data();

    // Both counters run in half seconds as unsigned 32-bit values. When the
    // first sample is no anchor (a binary file whose first record carries no
    // valid time) the header's start time stands in for its time.
    const int32_t first = count > 0 && rec.sampleTime[0] >= 0
                              ? rec.sampleTime[0]
                              : rec.startHour * 3600 + rec.startMinute * 60 + rec.startSecond;
    uint32_t timeOfDay = 2u * static_cast<uint32_t>(first);
    uint32_t elapsed = 0;
    // Each line is built in a small buffer and appended whole. The longest
    // line has two clocks of at most 16 characters and four values of at
    // most 48 (the largest float in fixed notation), far below its size.
    char line[512];
    for (int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        const int32_t st = rec.sampleTime[k];
        const bool anchor = st != -1;
        if (i == 0) {
            // Counters already hold sample 0's time.
        } else if (!anchor) {
            ++timeOfDay;
            ++elapsed;
        } else {
            timeOfDay = 2u * static_cast<uint32_t>(st);
            elapsed = 2u * (static_cast<uint32_t>(st) - static_cast<uint32_t>(first));
            if (st < first) elapsed += 2u * 86400u;  // a restart after midnight
        }
        char* p = line;
        const uint32_t s = timeOfDay / 2;
        uint32_t hours = s / 3600;
        if (hours >= 24) hours %= 24;
        p = putClock(p, hours, (s % 3600) / 60, s % 60);
        const uint32_t e = elapsed / 2;
        p = putClock(p, e / 3600, (e % 3600) / 60, e % 60);

        if (!(ox[k] >= 0.0f)) {
            std::memcpy(p, "ERROR,ERROR,ERROR,ERROR", 23);
            p += 23;
        } else {
            p = putFixed<2>(p, rso2[k]);
            *p++ = ',';
            p = putFixed<5>(p, ox[k]);
            *p++ = ',';
            p = putFixed<5>(p, dx[k]);
            *p++ = ',';
            p = putFixed<5>(p, to[k]);
        }
        if (anchor && i > 0) {
            std::memcpy(p, ",restart", 8);
            p += 8;
        }
        *p++ = '\r';
        *p++ = '\n';
        append(out, line, static_cast<size_t>(p - line));
    }
    return out;
}

FileWriteResult writeMeasurementCsv(const MeasurementRecord& record, FileSystem& files, const std::u16string& path,
                                    bool smoothed, int averageLength) {
    return files.writeNewFileDetailed(path, formatMeasurementCsv(record, smoothed, averageLength));
}

}  // namespace vx31
