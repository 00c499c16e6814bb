// SPDX-License-Identifier: Apache-2.0
#include "interchange/EdfEncoder.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace vx31 {

namespace {

constexpr size_t kSignals = 4;
constexpr size_t kHeaderBytes = 256 * (kSignals + 2);  // the fixed part, four signals and the annotation signal
constexpr size_t kDataBytesPerRecord = kSignals * kEdfSlotsPerRecord * 2;

// Header fields are ASCII, left-aligned and padded with spaces.
void field(std::string& header, std::string_view text, size_t width) {
    for (size_t k = 0; k < width; ++k) {
        const char c = k < text.size() ? text[k] : ' ';
        header.push_back(c >= 32 && c <= 126 ? c : '_');
    }
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// "04-MAR-2012", the date form of the recording field.
std::string recordingDate(int year, int month, int day) {
    static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return twoDigits(day) + "-" + kMonths[month - 1] + "-" + std::to_string(year);
}

// The recording field: the device as equipment and its ID, and the
// header's own start when the file begins elsewhere (at sample 0's own
// stamp, or at a restart), so that the original stays on record.
std::string recordingField(const MeasurementRecord& r, const EdfPart& part, const EdfStartDateTime& start) {
    std::string id = toUtf8(r.deviceId);
    std::replace(id.begin(), id.end(), ' ', '_');
    std::string text = "Startdate " + recordingDate(start.year, start.month, start.day) + " X X VX31 " + id;
    const int64_t header = static_cast<int64_t>(r.startHour) * 3600 + int64_t{r.startMinute} * 60 + r.startSecond;
    if (part.startHalfSeconds != 2 * header) {
        if (const auto h = edfStartDateTime(r, 2 * header)) {
            text += " header start " + std::to_string(h->year) + "-" + twoDigits(h->month) + "-" + twoDigits(h->day) +
                    " " + twoDigits(h->hour) + ":" + twoDigits(h->minute) + ":" + twoDigits(h->second);
        }
    }
    return text;
}

std::string header(const MeasurementRecord& r, const EdfPart& part, const EdfStartDateTime& start, size_t records,
                   size_t annotationSamples, std::string_view prefiltering) {
    std::string h;
    h.reserve(kHeaderBytes);
    field(h, "0", 8);
    field(h, "X X X X", 80);  // patient: code, sex, birthdate and name unknown
    field(h, recordingField(r, part, start), 80);
    field(h, twoDigits(start.day) + "." + twoDigits(start.month) + "." + twoDigits(start.year), 8);
    field(h, twoDigits(start.hour) + "." + twoDigits(start.minute) + "." + twoDigits(start.second), 8);
    field(h, std::to_string(kHeaderBytes), 8);
    field(h, "EDF+C", 44);
    field(h, std::to_string(records), 8);
    field(h, std::to_string(kEdfRecordSeconds), 8);
    field(h, std::to_string(kSignals + 1), 4);

    // Each signal field for all signals in turn, the annotation signal last.
    const auto each = [&](auto signalText, std::string_view annotationText, size_t width) {
        for (const auto& s : kEdfSignals) field(h, signalText(s), width);
        field(h, annotationText, width);
    };
    using S = const EdfSignalRange&;
    each([](S s) { return std::string(s.label); }, "EDF Annotations", 16);
    each([](S) { return std::string(); }, "", 80);  // transducer
    each([](S s) { return std::string(s.unit); }, "", 8);
    each([](S s) { return number(s.physicalMin); }, "-1", 8);
    each([](S s) { return number(s.physicalMax); }, "1", 8);
    each([](S) { return std::to_string(kEdfDigitalMin); }, std::to_string(kEdfDigitalMin), 8);
    each([](S) { return std::to_string(kEdfDigitalMax); }, std::to_string(kEdfDigitalMax), 8);
    each([&](S) { return std::string(prefiltering); }, "", 80);
    each([](S) { return std::to_string(kEdfSlotsPerRecord); }, std::to_string(annotationSamples), 8);
    each([](S) { return std::string(); }, "", 32);
    return h;
}

// Seconds of a half-second count as EDF+ writes a time: "12" or "12.5".
char* putSeconds(char* p, int64_t halfSeconds) {
    char digits[24];
    int n = 0;
    int64_t s = halfSeconds / 2;
    do {
        digits[n++] = static_cast<char>('0' + s % 10);
        s /= 10;
    } while (s > 0);
    while (n > 0) *p++ = digits[--n];
    if (halfSeconds % 2 != 0) {
        *p++ = '.';
        *p++ = '5';
    }
    return p;
}

// The time-keeping annotation that begins every data record.
char* putTimeKeeping(char* p, int64_t record) {
    *p++ = '+';
    p = putSeconds(p, record * kEdfSlotsPerRecord);
    *p++ = 0x14;
    *p++ = 0x14;
    *p++ = 0;
    return p;
}

// "+onset[\x15duration]\x14text\x14\0"
char* putAnnotation(char* p, const EdfAnnotation& a) {
    *p++ = '+';
    p = putSeconds(p, a.onsetHalfSeconds);
    if (a.durationHalfSeconds >= 0) {
        *p++ = 0x15;
        p = putSeconds(p, a.durationHalfSeconds);
    }
    *p++ = 0x14;
    std::memcpy(p, a.text.data(), a.text.size());
    p += a.text.size();
    *p++ = 0x14;
    *p++ = 0;
    return p;
}

// Bytes an annotation takes: its time fields written into a small buffer,
// and its text.
size_t annotationBytes(const EdfAnnotation& a) {
    char buf[64];
    const EdfAnnotation bare{a.onsetHalfSeconds, a.durationHalfSeconds, {}};
    return static_cast<size_t>(putAnnotation(buf, bare) - buf) + a.text.size();
}

size_t timeKeepingBytes(int64_t record) {
    char buf[40];
    return static_cast<size_t>(putTimeKeeping(buf, record) - buf);
}

// Where the annotations go: the first of each record (they stay in onset
// order, so record k holds first[k] up to first[k + 1]) and the width of
// the annotation signal, which every record carries.
struct AnnotationLayout {
    std::vector<size_t> first;
    size_t signalBytes = 0;  // even: whole two-byte samples
};

// Each annotation in the record that holds its onset, as readers that go
// through a file record by record expect: the signal is as wide as the
// fullest record.
AnnotationLayout byOnset(const std::vector<EdfAnnotation>& annotations, size_t records) {
    AnnotationLayout layout{std::vector<size_t>(records), timeKeepingBytes(static_cast<int64_t>(records - 1))};
    size_t a = 0;
    for (size_t k = 0; k < records; ++k) {
        layout.first[k] = a;
        size_t bytes = timeKeepingBytes(static_cast<int64_t>(k));
        const auto end = static_cast<int64_t>((k + 1) * kEdfSlotsPerRecord);
        while (a < annotations.size() && (annotations[a].onsetHalfSeconds < end || k + 1 == records))
            bytes += annotationBytes(annotations[a++]);
        layout.signalBytes = std::max(layout.signalBytes, bytes);
    }
    layout.signalBytes += layout.signalBytes % 2;
    return layout;
}

// The annotations packed record after record in onset order, each record
// filled before the next (a TAL carries its own onset, so it may stand in
// any record). A width of the largest time-keeping TAL, the largest TAL
// twice and the average share of the rest always holds them all: a record
// is left only for a TAL that does not fit, so each holds more than the
// average.
AnnotationLayout packed(const std::vector<EdfAnnotation>& annotations, size_t records) {
    size_t largest = 0, total = 0;
    for (const EdfAnnotation& a : annotations) {
        const size_t bytes = annotationBytes(a);
        largest = std::max(largest, bytes);
        total += bytes;
    }
    const size_t timeKeeping = timeKeepingBytes(static_cast<int64_t>(records - 1));
    AnnotationLayout layout{std::vector<size_t>(records),
                            timeKeeping + largest + (total + records - 1) / records + largest};
    layout.signalBytes += layout.signalBytes % 2;
    size_t a = 0;
    for (size_t k = 0; k < records; ++k) {
        layout.first[k] = a;
        size_t bytes = timeKeepingBytes(static_cast<int64_t>(k));
        while (a < annotations.size() && bytes + annotationBytes(annotations[a]) <= layout.signalBytes)
            bytes += annotationBytes(annotations[a++]);
    }
    // Not reached (see above); the layout by onset is always right.
    if (a < annotations.size()) return byOnset(annotations, records);
    return layout;
}

// By onset, unless many annotations in a few records (dozens of markers at
// one moment, hundreds of pauses in a minute) would make every record of a
// long recording as wide as those few: the width is then what the records
// need together, and the file's size grows with the annotations' bytes, not
// with their count in one record times the number of records.
AnnotationLayout layOutAnnotations(const std::vector<EdfAnnotation>& annotations, size_t records) {
    AnnotationLayout onset = byOnset(annotations, records);
    if (onset.signalBytes * records <= (size_t{1} << 20)) return onset;
    AnnotationLayout dense = packed(annotations, records);
    return onset.signalBytes <= 2 * dense.signalBytes ? onset : dense;
}

}  // namespace

std::optional<EdfStartDateTime> edfStartDateTime(const MeasurementRecord& r, int64_t startHalfSeconds) {
    using namespace std::chrono;
    const int fullYear = r.startYear < 100 ? r.startYear + 2000 : r.startYear;
    if (r.startMonth < 1 || r.startMonth > 12 || r.startDay < 1 || r.startDay > 31) return std::nullopt;
    const year_month_day date{year{fullYear}, month{static_cast<unsigned>(r.startMonth)},
                              day{static_cast<unsigned>(r.startDay)}};
    if (!date.ok()) return std::nullopt;
    const int64_t seconds = startHalfSeconds >= 0 ? startHalfSeconds / 2 : -((-startHalfSeconds + 1) / 2);
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int64_t inDay = seconds - days * 86400;
    const year_month_day d{sys_days{date} + std::chrono::days{days}};
    const int y = static_cast<int>(d.year());
    // EDF+ writes two-digit years in the header: 85..99 are 1985..1999,
    // 00..84 are 2000..2084.
    if (y < 1985 || y > 2084) return std::nullopt;
    return EdfStartDateTime{y,
                            static_cast<int>(static_cast<unsigned>(d.month())),
                            static_cast<int>(static_cast<unsigned>(d.day())),
                            static_cast<int>(inDay / 3600),
                            static_cast<int>(inDay / 60 % 60),
                            static_cast<int>(inDay % 60)};
}

std::optional<std::vector<uint8_t>> encodeEdfPart(const MeasurementRecord& record, const EdfPart& part,
                                                  std::string_view prefiltering) {
    const size_t slots = part.digital[0].size();
    if (slots == 0 || slots % kEdfSlotsPerRecord != 0) return std::nullopt;
    const auto start = edfStartDateTime(record, part.startHalfSeconds);
    if (!start) return std::nullopt;
    const size_t records = slots / kEdfSlotsPerRecord;

    const AnnotationLayout layout = layOutAnnotations(part.annotations, records);
    const size_t annotationSignalBytes = layout.signalBytes;
    const std::vector<size_t>& first = layout.first;
    const size_t recordBytes = kDataBytesPerRecord + annotationSignalBytes;

    const std::string head = header(record, part, *start, records, annotationSignalBytes / 2, prefiltering);
    std::vector<uint8_t> out(head.size() + records * recordBytes);
    std::memcpy(out.data(), head.data(), head.size());
    uint8_t* p = out.data() + head.size();
    for (size_t k = 0; k < records; ++k) {
        for (const auto& signal : part.digital) {
            const int16_t* from = signal.data() + k * kEdfSlotsPerRecord;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(p, from, kEdfSlotsPerRecord * 2);
            } else {
                for (size_t s = 0; s < kEdfSlotsPerRecord; ++s) {
                    const auto v = static_cast<uint16_t>(from[s]);
                    p[2 * s] = static_cast<uint8_t>(v & 0xff);
                    p[2 * s + 1] = static_cast<uint8_t>(v >> 8);
                }
            }
            p += kEdfSlotsPerRecord * 2;
        }
        char* text = reinterpret_cast<char*>(p);
        char* end = putTimeKeeping(text, static_cast<int64_t>(k));
        for (size_t a = first[k]; a < (k + 1 < records ? first[k + 1] : part.annotations.size()); ++a)
            end = putAnnotation(end, part.annotations[a]);
        std::memset(end, 0, annotationSignalBytes - static_cast<size_t>(end - text));  // unused bytes are zero
        p += annotationSignalBytes;
    }
    return out;
}

}  // namespace vx31
