#include <algorithm>
#include <charconv>
#include <cstdio>

#include "data/CsvMeasurement.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"
#include "platform/TextCodec.h"

namespace vx31 {

namespace {

using Bytes = std::vector<uint8_t>;

void append(Bytes& out, const char* text, size_t n) { out.insert(out.end(), text, text + n); }
void append(Bytes& out, std::string_view text) { append(out, text.data(), text.size()); }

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

// "%02d:%02d:%02d," for non-negative values; hours may have more digits.
void appendClock(Bytes& out, uint32_t hours, uint32_t minutes, uint32_t seconds) {
    char buf[32];
    char* p = buf;
    if (hours < 10) *p++ = '0';
    p = std::to_chars(p, buf + sizeof buf, hours).ptr;
    *p++ = ':';
    *p++ = static_cast<char>('0' + minutes / 10);
    *p++ = static_cast<char>('0' + minutes % 10);
    *p++ = ':';
    *p++ = static_cast<char>('0' + seconds / 10);
    *p++ = static_cast<char>('0' + seconds % 10);
    *p++ = ',';
    append(out, buf, static_cast<size_t>(p - buf));
}

// printf's "%2.2f" / "%2.5f": fixed notation, correctly rounded, at least two
// characters wide; inf and nan as the C library spells them. Written with
// to_chars, which gives the same digits, is locale-independent and fast.
void appendFixed(Bytes& out, float value, int precision) {
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, precision);
    const size_t n = static_cast<size_t>(res.ptr - buf);
    if (n < 2) out.insert(out.end(), 2 - n, ' ');
    append(out, buf, n);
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
        const uint32_t s = timeOfDay / 2;
        uint32_t hours = s / 3600;
        if (hours >= 24) hours %= 24;
        appendClock(out, hours, (s % 3600) / 60, s % 60);
        const uint32_t e = elapsed / 2;
        appendClock(out, e / 3600, (e % 3600) / 60, e % 60);

        if (!(ox[k] >= 0.0f)) {
            append(out, "ERROR,ERROR,ERROR,ERROR");
        } else {
            appendFixed(out, rso2[k], 2);
            out.push_back(',');
            appendFixed(out, ox[k], 5);
            out.push_back(',');
            appendFixed(out, dx[k], 5);
            out.push_back(',');
            appendFixed(out, to[k], 5);
        }
        if (anchor && i > 0) append(out, ",restart");
        append(out, "\r\n");
    }
    return out;
}

FileWriteResult writeMeasurementCsv(const MeasurementRecord& record, FileSystem& files, const std::u16string& path,
                                    bool smoothed, int averageLength) {
    return files.writeNewFileDetailed(path, formatMeasurementCsv(record, smoothed, averageLength));
}

}  // namespace vx31
