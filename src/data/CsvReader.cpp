#include <algorithm>

#include "data/CsvMeasurement.h"
#include "data/CsvText.h"
#include "data/SampleSlots.h"
#include "platform/SystemServices.h"
#include "platform/TextCodec.h"

namespace vx31 {

namespace {

struct Header {
    int32_t startYear = 0, startMonth = 0, startDay = 0;
    int32_t startHour = 0, startMinute = 0, startSecond = 0;
    int32_t endHour = 0, endMinute = 0, endSecond = 0;
    std::u16string deviceId = u"0000000000000";
    int64_t timeColumn = -1, rso2Column = -1, oxColumn = -1, dxColumn = -1;
};

int32_t valueAt(std::u16string_view field, size_t from) { return leadingDigitsValue(field.substr(from, 2)); }

// First pass: the header fields of lines 0 and 1 and the column heads of
// line 2, from the text after the four magic characters.
struct HeaderPass {
    Header& h;

    bool operator()(int64_t line, int64_t column, std::u16string_view f, bool) {
        if (line == 0) {
            if (column == 1) {
                for (size_t k = 0; k < 13; ++k) {
                    const char16_t c = k + 3 < f.size() ? f[k + 3] : u'0';
                    h.deviceId[k] = (c >= u'0' && c <= u'9') ? c : u'0';
                }
            } else if (column == 3 && f.size() >= 5) {
                h.startYear = leadingDigitsValue(f.substr(0, 4)) % 100;
            } else if (column == 4 && f.size() >= 6) {
                h.startMonth = valueAt(f, 0);
                h.startDay = valueAt(f, 3);
            } else if (column == 5 && f.size() >= 8) {
                h.startHour = valueAt(f, 0);
                h.startMinute = valueAt(f, 3);
                h.startSecond = valueAt(f, 6);
            }
        } else if (line == 1) {
            if (column == 5 && f.size() >= 8) {
                h.endHour = valueAt(f, 0);
                h.endMinute = valueAt(f, 3);
                h.endSecond = valueAt(f, 6);
            }
        } else if (line == 2) {
            if (f == u"測定時刻") {
                h.timeColumn = column;
            } else if (f == u"rSO2[%]") {
                h.rso2Column = column;
            } else if (f == u"oxHb[Index]") {
                h.oxColumn = column;
            } else if (f == u"dxHb[Index]") {
                h.dxColumn = column;
            }
        } else {
            return false;  // the data lines are counted from the raw bytes
        }
        return true;
    }
};

// Second pass: one sample per line feed from line 3 on. Time parts and
// values carry over from line to line until a line provides new ones.
struct SamplePass {
    MeasurementRecord& rec;
    const Header& h;
    int32_t startTime = 0;
    int32_t previous = 0;  // P, the time of day of the previous line
    int32_t hours = 0, minutes = 0, seconds = 0;
    float rso2 = 0.0f, ox = 0.0f, dx = 0.0f;
    bool restart = false;
    int64_t i = 0;
    bool full = false;

    static float valueOf(std::u16string_view f) {
        if (f.size() >= 2 && f[0] == u'E' && f[1] == u'R') return -1.0f;  // "ERROR"
        return leadingNumber(f);
    }

    bool operator()(int64_t line, int64_t column, std::u16string_view f, bool endsLine) {
        if (line < 3) return true;
        if (column == h.timeColumn && f.size() >= 8) {
            hours = valueAt(f, 0);
            minutes = valueAt(f, 3);
            seconds = valueAt(f, 6);
        } else if (column == h.rso2Column) {
            rso2 = valueOf(f);
        } else if (column == h.oxColumn) {
            ox = valueOf(f);
        } else if (column == h.dxColumn) {
            dx = valueOf(f);
        } else if (column == 6 && f == u"restart") {
            restart = true;
        }
        if (!endsLine) return true;

        const int32_t t = hours * 3600 + minutes * 60 + seconds;
        int32_t time;
        if (restart) {
            time = t;
        } else if (t < previous) {
            time = (t == 0 && previous == 86399) ? -1 : t;  // one second past midnight continues
        } else if (t == previous || t == previous + 1) {
            time = -1;
        } else {
            time = t;
        }
        if (i == 0) time = startTime;
        if (!ensureSampleSlots(rec, i + 1)) {
            full = true;
            return false;  // the record's maximum ends the read
        }
        const auto k = static_cast<size_t>(i++);
        rec.sampleTime[k] = time;
        rec.rawRso2[k] = rso2;
        rec.rawOxHb[k] = ox;
        rec.rawDxHb[k] = dx;
        rec.rawToHb[k] = (ox >= 0.0f && dx >= 0.0f) ? ox + dx : -1.0f;
        previous = t;
        restart = false;
        return true;
    }
};

size_t countLineFeeds(const uint8_t* data, size_t size, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf16Le) {
        size_t n = 0;
        for (size_t k = 0; k + 1 < size; k += 2) n += (data[k] == 0x0A && data[k + 1] == 0);
        return n;
    }
    // 0x0A is a line feed wherever it stands in code page 932 and UTF-8.
    return static_cast<size_t>(std::count(data, data + size, static_cast<uint8_t>(0x0A)));
}

}  // namespace

ReadFailure decodeCsvMeasurement(MeasurementRecord& rec, const uint8_t* data, size_t size) {
    size_t bom = 0;
    const auto encoding = detectTextEncoding(data, size, &bom);
    if (!encoding) return ReadFailure::CannotOpen;  // UTF-16 big-endian
    data += bom;
    size -= bom;

    // The magic: the first four characters.
    TextUnitStream stream(data, size, *encoding);
    std::u16string head;
    std::u16string_view chunk = stream.next();
    while (head.size() < 4 && !chunk.empty()) {
        const size_t take = std::min(chunk.size(), 4 - head.size());
        head.append(chunk.substr(0, take));
        chunk.remove_prefix(take);
        if (chunk.empty() && head.size() < 4) chunk = stream.next();
    }
    if (head != u"VX31") return ReadFailure::WrongFormat;

    Header h;
    FieldSplitter headerSplit;
    HeaderPass headerPass{h};
    if (headerSplit.feed(chunk, headerPass)) headerSplit.run(stream, headerPass);
    // Lines 0 to 2 end with the first three line feeds; every further line
    // feed ends a data line.
    const size_t lineFeeds = countLineFeeds(data, size, *encoding);
    const size_t dataLines = lineFeeds > 3 ? lineFeeds - 3 : 0;

    rec.deviceId = h.deviceId;
    rec.startYear = h.startYear;
    rec.startMonth = h.startMonth;
    rec.startDay = h.startDay;
    rec.startHour = h.startHour;
    rec.startMinute = h.startMinute;
    rec.startSecond = h.startSecond;
    rec.endHour = h.endHour;
    rec.endMinute = h.endMinute;
    rec.endSecond = h.endSecond;
    rec.growCapacity(static_cast<uint32_t>(std::min<size_t>(dataLines, MeasurementRecord::kMaxSampleCount)));

    SamplePass samples{rec, h};
    samples.startTime = h.startHour * 3600 + h.startMinute * 60 + h.startSecond;
    samples.previous = samples.startTime;
    TextUnitStream again(data, size, *encoding);
    FieldSplitter sampleSplit;
    sampleSplit.run(again, samples);

    rec.sampleCount = static_cast<int32_t>(samples.i);
    rec.durationHalfSeconds = computeDurationHalfSeconds(rec.startHour, rec.startMinute, rec.startSecond, rec.endHour,
                                                         rec.endMinute, rec.endSecond);
    return ReadFailure::None;
}

bool readCsvMeasurement(MeasurementRecord& record, SystemServices& services, const std::u16string& path,
                        ReadFailure* failure) {
    ReadFailure why = ReadFailure::CannotOpen;
    if (const auto bytes = services.readFile(path, kMaxCsvFileBytes)) {
        why = decodeCsvMeasurement(record, bytes->data(), bytes->size());
    }
    if (why == ReadFailure::WrongFormat) services.messageBox(u"フォーマットが異なります。");
    if (failure) *failure = why;
    return why == ReadFailure::None;
}

}  // namespace vx31
