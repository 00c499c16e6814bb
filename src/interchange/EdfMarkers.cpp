// SPDX-License-Identifier: Apache-2.0
#include "interchange/EdfMarkers.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "platform/Text.h"

namespace vx31 {

namespace {

// Turns markers into EDF+ annotations and back. On the way out, addMarkerAnnotations picks the
// part whose time span holds a marker, rebases the onset, builds the text with edfMarkerText and
// sorts each part again, because the encoder walks annotations in onset order. On the way back,
// markersFromEdf reads the file, drops the texts that isOwnEdfAnnotation recognises, splits the
// others into exclude flag, label and note, and shifts their onsets from the file's start to
// sample 0. Times are half seconds throughout.
constexpr int64_t kDayHalfSeconds = 172800;

// A TAL's text ends at its separator and may hold no control character
// the format uses, so all of them become spaces.
std::string talText(std::string_view text) {
    std::string out(text);
    // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so they pass unchanged and the
    // length stays the same. Without the cast they would be negative where char is signed, and
    // would become spaces.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

bool startsWithBad(std::string_view text) {
    return text.size() >= 3 && (text[0] == 'B' || text[0] == 'b') && (text[1] == 'A' || text[1] == 'a') &&
           (text[2] == 'D' || text[2] == 'd');
}

bool isClock(std::string_view s) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
    for (const size_t k : {0, 1, 3, 4, 6, 7})
        if (s[k] < '0' || s[k] > '9') return false;
    return true;
}

std::optional<std::chrono::sys_days> dateOf(int y, int m, int d) {
    using namespace std::chrono;
    // Tested before the chrono types are built, since those hold small values and an out-of-range
    // number might not survive the conversion; ok() then rejects days such as 30 February.
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return sys_days{date};
}

size_t edfMarkerTextBytes(const Marker& m) {
    return (m.exclude ? kEdfExcludedPrefix.size() : 0) + m.label.size() +
           (m.note.empty() ? 0 : kEdfNoteSeparator.size() + m.note.size());
}

}  // namespace

// Works from the lengths alone and must agree with edfMarkerText: a text of exactly
// kEdfMaxTextBytes is kept whole.
bool edfMarkerTextIsCut(const Marker& m) { return edfMarkerTextBytes(m) > kEdfMaxTextBytes; }

std::string edfMarkerText(const Marker& m) {
    std::string text = m.exclude ? std::string(kEdfExcludedPrefix) : std::string();
    // Only what can be kept is copied: a label of megabytes costs no more
    // than one of a line.
    const auto append = [&](std::string_view part) { text += part.substr(0, kEdfMaxTextBytes + 1 - text.size()); };
    append(m.label);
    // append lets the text grow to one byte past the limit; that extra byte is the sign, tested
    // below, that something was lost.
    if (!m.note.empty() && text.size() <= kEdfMaxTextBytes) {
        append(kEdfNoteSeparator);
        append(m.note);
    }
    if (text.size() > kEdfMaxTextBytes) {
        constexpr std::string_view kEllipsis = "\u2026";
        size_t keep = kEdfMaxTextBytes - kEllipsis.size();
        // Back to the start of a character: never half of one.
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
        text.resize(keep);
        text += kEllipsis;
    }
    return talText(text);
}

int addMarkerAnnotations(std::vector<EdfPart>& parts, const std::vector<Marker>& markers) {
    if (parts.empty() || markers.empty()) return 0;
    int cut = 0;
    const auto length = [](const EdfPart& p) { return static_cast<int64_t>(p.digital[0].size()); };
    for (const Marker& m : markers) {
        size_t into = 0;
        int64_t onset = m.onsetHalfSeconds;
        // An onset counts from the start of parts[0]. With parts[0] at 1000 and 120 long, and
        // parts[1] at 2000 and 60 long, onset 1010 is 2010 on the common clock and becomes 10 in
        // parts[1]. Onset 500 falls between them and stays in parts[0] unchanged.
        if (onset >= length(parts[0])) {
            const int64_t at = parts[0].startHalfSeconds + m.onsetHalfSeconds;
            for (size_t k = 1; k < parts.size(); ++k) {
                if (at >= parts[k].startHalfSeconds && at < parts[k].startHalfSeconds + length(parts[k])) {
                    into = k;
                    onset = at - parts[k].startHalfSeconds;
                    break;
                }
            }
        }
        parts[into].annotations.push_back(
            {onset, m.durationHalfSeconds > 0 ? m.durationHalfSeconds : -1, edfMarkerText(m)});
        cut += edfMarkerTextIsCut(m) ? 1 : 0;
    }
    // Stable, so annotations already in the part stay ahead of markers with the same onset, and
    // markers keep their given order.
    for (auto& part : parts)
        std::stable_sort(
            part.annotations.begin(), part.annotations.end(),
            [](const EdfAnnotation& a, const EdfAnnotation& b) { return a.onsetHalfSeconds < b.onsetHalfSeconds; });
    return cut;
}

bool isOwnEdfAnnotation(std::string_view text) {
    if (text == kEdfNoDataText || text == kEdfNoRso2Text || text == kEdfOutOfRangeText || text == kEdfPauseText)
        return true;
    const std::string_view restart = kEdfRestartPrefix;
    return text.substr(0, restart.size()) == restart && isClock(text.substr(restart.size()));
}

Marker markerFromEdfText(std::string_view raw) {
    const std::string text = toUtf8(fromUtf8(raw));
    std::string_view rest = text;
    Marker m;
    if (startsWithBad(rest)) {
        m.exclude = true;
        rest.remove_prefix(3);
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '_')) rest.remove_prefix(1);
    }
    const size_t separator = rest.find(kEdfNoteSeparator);
    // Splits at the first separator only; one at position 0 would leave the label empty, so the
    // whole rest becomes the label.
    if (separator != 0 && separator != std::string_view::npos) {
        m.label = rest.substr(0, separator);
        m.note = rest.substr(separator + kEdfNoteSeparator.size());
    } else {
        m.label = rest;
    }
    if (m.label.empty()) m.label = text;  // "BAD" alone, or ": note": keep what was written
    return m;
}

EdfMarkerRead markersFromEdf(std::span<const uint8_t> bytes, const MeasurementRecord& record) {
    EdfMarkerRead read;
    const EdfAnnotationFile file = readEdfAnnotations(bytes);
    if (!file.ok()) {
        read.error = file.error;
        return read;
    }
    const int fullYear = record.startYear < 100 ? record.startYear + 2000 : record.startYear;
    const auto recordDate = dateOf(fullYear, record.startMonth, record.startDay);
    const auto fileDate = dateOf(file.year, file.month, file.day);
    if (!recordDate || !fileDate) {
        read.error = "the measurement's start date does not exist, so the file cannot be placed on its clock";
        return read;
    }
    // Half seconds from 00:00 of the measurement's header date: the file's
    // start, and sample 0 (elapsed 0).
    const int64_t fileStart = (*fileDate - *recordDate).count() * kDayHalfSeconds +
                              2 * (int64_t{file.hour} * 3600 + int64_t{file.minute} * 60 + file.second);
    // For sample 0 at 10:00:00 (72000) and a file starting at 10:01:00 (72120), the shift is 120,
    // so onset 10 becomes 130.
    const int64_t shift = fileStart - edfMeasurementStart(record);
    for (const EdfReadAnnotation& a : file.annotations) {
        if (isOwnEdfAnnotation(a.text)) {
            ++read.ownSkipped;
            continue;
        }
        Marker m = markerFromEdfText(a.text);
        m.onsetHalfSeconds = a.onsetHalfSeconds + shift;
        // A missing duration (-1) becomes 0, the reverse of the export, which writes none for 0.
        m.durationHalfSeconds = std::max<int64_t>(a.durationHalfSeconds, 0);
        read.markers.push_back(std::move(m));
    }
    return read;
}

}  // namespace vx31
