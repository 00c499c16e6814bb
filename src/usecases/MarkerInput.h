// SPDX-License-Identifier: Apache-2.0
#pragma once
// A marker as the user types it, read the same way by the viewer's marker
// dialog and the tool's `markers --add`, and checked the same way there and
// on `markers --import`: the time, the end, the exclusion, the label and the
// note. Each front end only words the problem.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/MeasurementRecord.h"
#include "markers/Marker.h"

namespace vx31 {

// The recording a marker belongs to: the time of day of its first sample
// and its elapsed end (recordingEndHalfSeconds), both in half seconds.
struct MarkerRecording {
    int64_t startHalfSeconds = 0;
    int64_t endHalfSeconds = 0;
};
MarkerRecording markerRecording(const MeasurementRecord& record);

enum class MarkerProblem {
    None,
    BadTime,             // the time is none of the forms below
    BadEnd,              // the end time is none of them
    BadDuration,         // the duration is no number of seconds of 0 or more
    BeforeRecording,     // the time lies before the first sample
    AfterRecording,      // the time lies after the recording's end
    EndNotAfterTime,     // the end time is not after the time
    EndsAfterRecording,  // the interval ends after the recording's end
    ExcludedPoint,       // only an interval has samples to leave out of the statistics
    EmptyLabel,
    LabelTooLong,  // over kMaxMarkerLabelCharacters
    NoteTooLong,
    NotUtf8,  // the label or note is no UTF-8 text
};

// A typed time as elapsed half seconds from the first sample, or nullopt
// (BadTime; nullopt too for a time of day before the first sample, which
// markerTimeProblem tells apart). The forms:
//   600, 600.5       elapsed seconds
//   hh:mm:ss[.5]     a time of day: the first such time from the start on
//                    (01:00:00 on a recording started at 22:00:00 is 3 hours
//                    in); hours past 24 reach the following days (26:10:00)
//   Nd hh:mm:ss[.5]  on day N of the recording, day 1 being the calendar
//                    day of its first sample ("2d 03:45:24")
std::optional<int64_t> parseMarkerTime(std::string_view text, int64_t startHalfSeconds);
// BadTime, BeforeRecording or None for a typed time.
MarkerProblem markerTimeProblem(std::string_view text, int64_t startHalfSeconds);

// The fields as typed. An interval is given by its end time (the dialog) or
// its duration in seconds (the tool); both empty: a point.
struct MarkerFields {
    std::string time;
    std::string end;
    std::string duration;
    std::string label;  // taken as it is (the caller trims what it shows trimmed)
    bool exclude = false;
    std::string note;
};

struct MarkerInput {
    std::optional<Marker> marker;  // set when problem is None
    MarkerProblem problem = MarkerProblem::None;
};
MarkerInput readMarkerInput(const MarkerFields& fields, const MarkerRecording& recording);

// The checks on a whole marker, wherever it comes from (typed, imported):
// within the recording, excluded only as an interval, a label, a label and
// note within the length a markers' file holds.
MarkerProblem markerProblem(const Marker& marker, const MarkerRecording& recording);

// The problem in English (the tool's words; the dialog has its own),
// naming the recording's range where it matters.
std::string markerProblemText(MarkerProblem problem, const MarkerRecording& recording);

}  // namespace vx31
