// SPDX-License-Identifier: Apache-2.0
#include "usecases/MarkerInput.h"

#include <charconv>

#include "analysis/Statistics.h"
#include "markers/MarkerFile.h"
#include "markers/MarkerMerge.h"
#include "markers/PhaseStatistics.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// Turns typed fields into a Marker, counting in half seconds throughout (a day is 172800), and
// words what is wrong with them. typedTime is the one parser of times: parseMarkerTime makes its
// result elapsed, and markerTimeProblem tells why there was none, so the two agree on the same
// text. readMarkerInput stops at the first problem, then passes the finished marker through
// markerProblem, which can also be called alone on a marker that was never typed.
constexpr int64_t kDay = 2 * 86400;

// Strips spaces and tabs only. The result is a view into the same characters, so it lasts no
// longer than they do.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A time of day with an optional ".5" (or ".0") as half seconds; hours 0..999.
std::optional<int64_t> clockWithHalf(std::string_view text) {
    int64_t half = 0;
    // The fraction is cut off before parseClock sees the text: "01:00:00.5" gives 7200 + 1 = 7201.
    // Any other digit is refused, not rounded.
    if (text.size() > 2 && text[text.size() - 2] == '.') {
        const char d = text.back();
        if (d != '0' && d != '5') return std::nullopt;
        half = d == '5' ? 1 : 0;
        text.remove_suffix(2);
    }
    const auto clock = parseClock(text);
    if (!clock) return std::nullopt;
    return *clock + half;
}

// The time as half seconds on the recording's clock of day (from the
// midnight before its first sample), or elapsed; which one in `elapsed`.
struct TypedTime {
    int64_t halfSeconds = 0;
    bool elapsed = false;
};

std::optional<TypedTime> typedTime(std::string_view text, int64_t startHalfSeconds) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    // The 'd' is looked for before the ':', because "2d 03:45:24" holds both. Text with neither is
    // elapsed seconds.
    const size_t d = text.find('d');
    if (d != std::string_view::npos) {
        int day = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + d, day);
        // The number must run right up to the 'd', so "2 d" is refused as well as "xd".
        if (ec != std::errc() || end != text.data() + d || day < 1 || day > 999) return std::nullopt;
        const auto clock = clockWithHalf(trimmed(text.substr(d + 1)));
        if (!clock || *clock >= kDay) return std::nullopt;  // on a named day the hours stay below 24
        // The division drops the time of day. With a start at 22:00:00 (158400) the first midnight
        // is 0, and "2d 01:00:00" gives 0 + 172800 + 7200 = 180000, which is 21600 half seconds or
        // 3 hours in.
        const int64_t firstMidnight = startHalfSeconds / kDay * kDay;
        return TypedTime{firstMidnight + (day - 1) * kDay + *clock, false};
    }
    if (text.find(':') == std::string_view::npos) {
        const auto seconds = parseHalfSeconds(text);
        if (!seconds) return std::nullopt;
        return TypedTime{*seconds, true};
    }
    // For the same start, "01:00:00" moves from 7200 to 180000, while "26:10:00" already names its
    // day and stays at 188400.
    auto clock = clockWithHalf(text);
    if (!clock) return std::nullopt;
    // A clock time below 24 h is the first time the recording reached it.
    if (*clock < kDay)
        while (*clock < startHalfSeconds) *clock += kDay;
    return TypedTime{*clock, false};
}

// Compares the text with its round trip through UTF-16: a conversion that replaces or drops a bad
// sequence does not give the same bytes back.
bool isUtf8(const std::string& text) { return toUtf8(fromUtf8(text)) == text; }

}  // namespace

MarkerRecording markerRecording(const MeasurementRecord& record) {
    return {measurementStartHalfSeconds(record), recordingEndHalfSeconds(RecordingClock(record))};
}

std::optional<int64_t> parseMarkerTime(std::string_view text, int64_t startHalfSeconds) {
    const auto t = typedTime(text, startHalfSeconds);
    if (!t) return std::nullopt;
    if (t->elapsed) return t->halfSeconds;
    // Reached by a named day, for example "1d 21:00:00" (151200) on a recording started at
    // 22:00:00 (158400).
    if (t->halfSeconds < startHalfSeconds) return std::nullopt;
    return t->halfSeconds - startHalfSeconds;
}

MarkerProblem markerTimeProblem(std::string_view text, int64_t startHalfSeconds) {
    const auto t = typedTime(text, startHalfSeconds);
    if (!t) return MarkerProblem::BadTime;
    // Elapsed times are left out of this comparison, since they count from the first sample and
    // not from midnight: "600" is 1200, yet not before a start of 158400.
    if (!t->elapsed && t->halfSeconds < startHalfSeconds) return MarkerProblem::BeforeRecording;
    return MarkerProblem::None;
}

MarkerProblem markerProblem(const Marker& m, const MarkerRecording& recording) {
    if (m.label.empty()) return MarkerProblem::EmptyLabel;
    // Settled before the lengths, so that characters are counted only in text that passed as
    // UTF-8.
    if (!isUtf8(m.label) || !isUtf8(m.note)) return MarkerProblem::NotUtf8;
    if (markerTextCharacters(m.label) > kMaxMarkerLabelCharacters) return MarkerProblem::LabelTooLong;
    if (markerTextCharacters(m.note) > kMaxMarkerTextCharacters) return MarkerProblem::NoteTooLong;
    // The import's own test (withinRecording), told apart for the message.
    if (!withinRecording(m, recording.endHalfSeconds)) {
        if (m.onsetHalfSeconds < 0) return MarkerProblem::BeforeRecording;
        if (m.onsetHalfSeconds > recording.endHalfSeconds) return MarkerProblem::AfterRecording;
        // The onset itself fits, so it is the end that runs over: onset 7000 with duration 300
        // reaches 7300 in a recording of 7200.
        return MarkerProblem::EndsAfterRecording;
    }
    if (m.exclude && m.durationHalfSeconds == 0) return MarkerProblem::ExcludedPoint;
    return MarkerProblem::None;
}

MarkerInput readMarkerInput(const MarkerFields& f, const MarkerRecording& recording) {
    MarkerInput out;
    // Returns a copy of out with its marker still unset, since that is assigned only after the
    // last check.
    auto fail = [&out](MarkerProblem p) {
        out.problem = p;
        return out;
    };
    Marker m;
    m.label = f.label;
    m.note = f.note;
    m.exclude = f.exclude;
    if (m.label.empty()) return fail(MarkerProblem::EmptyLabel);
    const auto onset = parseMarkerTime(f.time, recording.startHalfSeconds);
    // An empty onset has two possible causes, so the text is parsed again to learn which one to
    // report.
    if (!onset) return fail(markerTimeProblem(f.time, recording.startHalfSeconds));
    m.onsetHalfSeconds = *onset;
    if (m.onsetHalfSeconds > recording.endHalfSeconds) return fail(MarkerProblem::AfterRecording);
    // A typed end wins, and the duration is then not even read. An end given as a plain time of
    // day is its first occurrence from the recording's start, not from the onset, so an interval
    // on a later day needs the "Nd" form or hours past 24.
    if (!trimmed(f.end).empty()) {
        const auto end = parseMarkerTime(f.end, recording.startHalfSeconds);
        if (!end) {
            const MarkerProblem p = markerTimeProblem(f.end, recording.startHalfSeconds);
            // An end before the first sample cannot lie after the marker's time, so it is reported
            // as that problem.
            return fail(p == MarkerProblem::BadTime ? MarkerProblem::BadEnd : MarkerProblem::EndNotAfterTime);
        }
        if (*end <= m.onsetHalfSeconds) return fail(MarkerProblem::EndNotAfterTime);
        m.durationHalfSeconds = *end - m.onsetHalfSeconds;
    } else if (!trimmed(f.duration).empty()) {
        const auto duration = parseHalfSeconds(trimmed(f.duration));
        if (!duration) return fail(MarkerProblem::BadDuration);
        m.durationHalfSeconds = *duration;
    }
    const MarkerProblem p = markerProblem(m, recording);
    if (p != MarkerProblem::None) return fail(p);
    out.marker = std::move(m);
    return out;
}

std::string markerProblemText(MarkerProblem problem, const MarkerRecording& r) {
    // The end is kept as elapsed time, so its time of day is the start plus the end.
    const std::string recorded = "the recording lasts " + halfSecondsText(r.endHalfSeconds) + " s, from " +
                                 clockText(r.startHalfSeconds) + " to " +
                                 clockText(r.startHalfSeconds + r.endHalfSeconds);
    const std::string limit = std::to_string(kMaxMarkerTextCharacters);
    switch (problem) {
        case MarkerProblem::None:
            break;
        case MarkerProblem::BadTime:
            return "the time must be elapsed seconds (600, 600.5), a time of day hh:mm:ss[.5] (hours past 24 for "
                   "the following days) or a day and time Nd hh:mm:ss (day 1 the first)";
        case MarkerProblem::BadEnd:
            return "the end must be a time as the time is given";
        case MarkerProblem::BadDuration:
            return "the duration must be a number of seconds of 0 or more";
        case MarkerProblem::BeforeRecording:
            return "the time lies before the recording (" + recorded + ")";
        case MarkerProblem::AfterRecording:
            return "the time lies after the end of the recording (" + recorded + ")";
        case MarkerProblem::EndNotAfterTime:
            return "the end must lie after the time";
        case MarkerProblem::EndsAfterRecording:
            return "the interval ends after the end of the recording (" + recorded + ")";
        case MarkerProblem::ExcludedPoint:
            return "only an interval can be excluded from the statistics; give it a duration";
        case MarkerProblem::EmptyLabel:
            return "the label must not be empty";
        case MarkerProblem::LabelTooLong:
            return "the label is longer than " + std::to_string(kMaxMarkerLabelCharacters) + " characters";
        case MarkerProblem::NoteTooLong:
            return "the note is longer than " + limit + " characters";
        case MarkerProblem::NotUtf8:
            return "the label and the note must be UTF-8 text";
    }
    return {};
}

}  // namespace vx31
