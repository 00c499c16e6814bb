// SPDX-License-Identifier: Apache-2.0
#include "interchange/EdfAnnotationReader.h"

#include <array>
#include <chrono>
#include <limits>
#include <optional>
#include <string_view>

namespace vx31 {

namespace {

constexpr size_t kFixedHeader = 256;
constexpr size_t kBytesPerSignalHeader = 256;
constexpr int kMaxSignals = 4096;
// A data record of more than this is no file a recorder writes; the bound
// keeps every product below in range.
constexpr int64_t kMaxRecordBytes = int64_t{64} << 20;
constexpr int64_t kTicksPerSecond = 10000000;  // onsets are kept in 100 ns until rounded

std::string_view fieldAt(std::span<const uint8_t> bytes, size_t offset, size_t width) {
    return {reinterpret_cast<const char*>(bytes.data()) + offset, width};
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// A whole number written in decimal digits with an optional sign, bounded.
std::optional<int64_t> integerField(std::string_view field) {
    std::string_view s = trimmed(field);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 12) return std::nullopt;
    int64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

// "dd.mm.yy" or "hh.mm.ss": three two-digit numbers.
std::optional<std::array<int, 3>> dottedTriple(std::string_view s) {
    if (s.size() != 8 || s[2] != '.' || s[5] != '.') return std::nullopt;
    std::array<int, 3> v{};
    for (int k = 0; k < 3; ++k) {
        const char a = s[3 * k], b = s[3 * k + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
        v[k] = (a - '0') * 10 + (b - '0');
    }
    return v;
}

// The largest number of whole seconds whose ticks, with any fraction and
// the rounding to half seconds added, still fit in 64 bits: about 29,000
// years, far past any recording, but twelve digits (as a TAL may hold)
// reach further, and the product must never wrap.
constexpr int64_t kMaxSeconds = (std::numeric_limits<int64_t>::max() - 2 * kTicksPerSecond) / kTicksPerSecond;

// What a TAL's number of seconds is: a number of ticks, no number, or a
// number past what can be represented.
struct TalNumber {
    std::optional<int64_t> ticks;
    bool tooLarge = false;
};

// The seconds of a TAL: digits, optionally a point and more digits, in
// ticks. Digits past the seventh decimal are read and dropped. Every step is
// checked against kMaxSeconds before it is taken.
TalNumber talSeconds(std::string_view s) {
    const size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    if (whole.empty()) return {};
    int64_t seconds = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') return {};
        if (seconds > (kMaxSeconds - (c - '0')) / 10) return {std::nullopt, true};
        seconds = seconds * 10 + (c - '0');
    }
    int64_t fraction = 0, scale = kTicksPerSecond;
    if (point != std::string_view::npos) {
        const std::string_view decimals = s.substr(point + 1);
        if (decimals.empty()) return {};
        for (const char c : decimals) {
            if (c < '0' || c > '9') return {};
            if (scale > 1) {
                scale /= 10;
                fraction += (c - '0') * scale;
            }
        }
    }
    return {seconds * kTicksPerSecond + fraction, false};
}

// Ticks to half seconds, halves rounded away from zero.
int64_t halfSeconds(int64_t ticks) {
    constexpr int64_t half = kTicksPerSecond / 2;
    return ticks >= 0 ? (ticks + half / 2) / half : -((-ticks + half / 2) / half);
}

// Parses the TALs of one annotation signal's bytes in one data record.
// `first`: the record's first annotation signal, whose first TAL keeps the
// time and carries no annotation of its own.
std::optional<std::string> parseTals(std::string_view bytes, bool first, std::vector<EdfReadAnnotation>& out) {
    size_t at = 0;
    bool timeKeeping = first;
    while (at < bytes.size() && bytes[at] != 0) {
        const size_t end = bytes.find('\0', at);
        if (end == std::string_view::npos) return "an annotation is not closed";
        const std::string_view tal = bytes.substr(at, end - at);
        at = end + 1;
        const size_t textStart = tal.find('\x14');
        if (textStart == std::string_view::npos || tal.back() != '\x14') return "an annotation has no text separator";
        std::string_view times = tal.substr(0, textStart);
        if (times.empty() || (times.front() != '+' && times.front() != '-')) return "an onset has no sign";
        const bool negative = times.front() == '-';
        times.remove_prefix(1);
        const size_t dur = times.find('\x15');
        const TalNumber onset = talSeconds(times.substr(0, dur));
        if (onset.tooLarge)
            return "an onset is past " + std::to_string(kMaxSeconds) + " seconds, more than can be kept";
        if (!onset.ticks) return "an onset is not a number of seconds";
        std::optional<int64_t> duration;
        if (dur != std::string_view::npos) {
            const TalNumber d = talSeconds(times.substr(dur + 1));
            if (d.tooLarge)
                return "a duration is past " + std::to_string(kMaxSeconds) + " seconds, more than can be kept";
            if (!d.ticks) return "a duration is not a number of seconds";
            duration = d.ticks;
        }
        const int64_t onsetHalf = halfSeconds(negative ? -*onset.ticks : *onset.ticks);
        // The texts, each closed by a separator (the TAL ends with one, so
        // each is found); a TAL of one separator only ("+10\x14") holds none.
        std::string_view texts = tal.substr(textStart + 1);
        while (!texts.empty()) {
            const size_t sep = texts.find('\x14');
            const std::string_view text = texts.substr(0, sep);
            if (!text.empty() && !timeKeeping) {
                if (out.size() >= kMaxEdfAnnotations)
                    return "more than " + std::to_string(kMaxEdfAnnotations) + " annotations";
                out.push_back({onsetHalf, duration ? halfSeconds(*duration) : -1, std::string(text)});
            }
            texts.remove_prefix(sep + 1);
        }
        timeKeeping = false;
    }
    if (first && timeKeeping) return "a data record has no time-keeping annotation";
    return std::nullopt;
}

}  // namespace

bool looksLikeEdf(std::span<const uint8_t> bytes) { return bytes.size() >= 8 && fieldAt(bytes, 0, 8) == "0       "; }

EdfAnnotationFile readEdfAnnotations(std::span<const uint8_t> bytes) {
    EdfAnnotationFile file;
    const auto fail = [&](std::string why) {
        file = {};
        file.error = std::move(why);
        return file;
    };
    if (bytes.size() < kFixedHeader || !looksLikeEdf(bytes)) return fail("not an EDF file");
    if (fieldAt(bytes, 192, 5) != "EDF+C" && fieldAt(bytes, 192, 5) != "EDF+D")
        return fail("not an EDF+ file (plain EDF holds no annotations)");
    const auto date = dottedTriple(fieldAt(bytes, 168, 8));
    const auto time = dottedTriple(fieldAt(bytes, 176, 8));
    if (!date || !time) return fail("the start date or time is not dd.mm.yy hh.mm.ss");
    file.day = (*date)[0], file.month = (*date)[1];
    file.year = (*date)[2] >= 85 ? 1900 + (*date)[2] : 2000 + (*date)[2];
    file.hour = (*time)[0], file.minute = (*time)[1], file.second = (*time)[2];
    using namespace std::chrono;
    if (!year_month_day{year{file.year}, month{static_cast<unsigned>(file.month)},
                        std::chrono::day{static_cast<unsigned>(file.day)}}
             .ok() ||
        file.hour > 23 || file.minute > 59 || file.second > 59)
        return fail("the start date or time does not exist");

    const auto signals = integerField(fieldAt(bytes, 252, 4));
    if (!signals || *signals < 1 || *signals > kMaxSignals) return fail("the number of signals is not valid");
    const auto ns = static_cast<size_t>(*signals);
    const size_t headerBytes = kFixedHeader + ns * kBytesPerSignalHeader;
    const auto declaredHeader = integerField(fieldAt(bytes, 184, 8));
    if (!declaredHeader || *declaredHeader != static_cast<int64_t>(headerBytes))
        return fail("the header size does not match the number of signals");
    if (bytes.size() < headerBytes) return fail("the file ends inside its header");

    // Field k of signal s lies at 256 + ns * (width of the fields before k) + s * width.
    const size_t labels = kFixedHeader, samplesField = kFixedHeader + ns * (16 + 80 + 8 + 8 + 8 + 8 + 8 + 80);
    std::vector<int64_t> offset(ns);  // byte offset of each signal inside a data record
    std::vector<bool> annotation(ns);
    int64_t recordBytes = 0;
    bool anyAnnotation = false;
    for (size_t s = 0; s < ns; ++s) {
        const auto samples = integerField(fieldAt(bytes, samplesField + 8 * s, 8));
        if (!samples || *samples < 1 || *samples > kMaxRecordBytes / 2)
            return fail("signal " + std::to_string(s + 1) + " has no valid number of samples per record");
        offset[s] = recordBytes;
        recordBytes += 2 * *samples;
        if (recordBytes > kMaxRecordBytes) return fail("a data record is too large");
        annotation[s] = trimmed(fieldAt(bytes, labels + 16 * s, 16)) == "EDF Annotations";
        anyAnnotation = anyAnnotation || annotation[s];
    }
    if (!anyAnnotation) return fail("the file has no \"EDF Annotations\" signal");

    const auto dataBytes = static_cast<int64_t>(bytes.size() - headerBytes);
    const auto declared = integerField(fieldAt(bytes, 236, 8));
    if (!declared || *declared < -1) return fail("the number of data records is not valid");
    if (dataBytes % recordBytes != 0 || (*declared >= 0 && *declared != dataBytes / recordBytes))
        return fail("the file's size does not match its header (" + std::to_string(dataBytes / recordBytes) +
                    " data records and " + std::to_string(dataBytes % recordBytes) + " bytes more)");
    const int64_t records = dataBytes / recordBytes;

    const std::string_view data = fieldAt(bytes, headerBytes, static_cast<size_t>(dataBytes));
    for (int64_t r = 0; r < records; ++r) {
        bool first = true;
        for (size_t s = 0; s < ns; ++s) {
            if (!annotation[s]) continue;
            const size_t next = s + 1 < ns ? static_cast<size_t>(offset[s + 1]) : static_cast<size_t>(recordBytes);
            const std::string_view tals =
                data.substr(static_cast<size_t>(r * recordBytes + offset[s]), next - static_cast<size_t>(offset[s]));
            if (const auto problem = parseTals(tals, first, file.annotations))
                return fail("data record " + std::to_string(r + 1) + ": " + *problem);
            first = false;
        }
    }
    return file;
}

}  // namespace vx31
