// SPDX-License-Identifier: Apache-2.0
#pragma once
// One table of typed markers and what becomes of them, for both ways a user
// types one: the viewer's marker dialog (tests/app) and the tool's
// `markers --add` (tests/tools). The two read a typed marker by one rule;
// the table keeps them from drifting apart again (the dialog took
// hh:mm:ss.5 and the tool refused it; both took an interval ending after
// the recording).
//
// The recording: 1200 samples, 600 s, from 23:55:00, so that times of day
// cross midnight.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "markers/Marker.h"
#include "usecases/MarkerInput.h"

namespace vx31::testing {

inline constexpr int64_t kCasesStartHalfSeconds = 2 * (23 * 3600 + 55 * 60);
inline constexpr int64_t kCasesEndHalfSeconds = 1200;

struct MarkerInputCase {
    const char* what;
    std::string time;      // the dialog's time field, the tool's ONSET
    std::string duration;  // the tool's --duration ("" none)
    std::string end;       // the dialog's end field for the same interval ("" none)
    bool exclude = false;
    std::string label = "A";
    std::string note;
    // The marker made (onset, duration in half seconds), or the problem.
    int64_t onset = 0;
    int64_t length = 0;
    MarkerProblem problem = MarkerProblem::None;
    const char* toolSays = "";  // a part of the tool's message for a problem

    std::optional<Marker> marker() const {
        if (problem != MarkerProblem::None) return std::nullopt;
        return Marker{onset, length, label, exclude, note};
    }
};

inline std::string repeatedText(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += text;
    return out;
}

inline std::vector<MarkerInputCase> markerInputCases() {
    using P = MarkerProblem;
    std::vector<MarkerInputCase> c;
    c.push_back({"elapsed seconds", "300", "", "", false, "A", "", 600, 0});
    c.push_back({"elapsed seconds and a half", "300.5", "", "", false, "A", "", 601, 0});
    c.push_back({"a time of day", "23:56:40", "", "", false, "A", "", 200, 0});
    c.push_back({"a time of day and a half second", "23:56:40.5", "", "", false, "A", "", 201, 0});
    c.push_back({"a clock time after midnight is on the next day", "00:04:00", "", "", false, "A", "", 1080, 0});
    c.push_back({"hours past 24", "24:04:00", "", "", false, "A", "", 1080, 0});
    c.push_back({"a day and a time", "2d 00:04:00", "", "", false, "A", "", 1080, 0});
    c.push_back({"the first day's time before the start", "1d 00:04:00", "", "", false, "A", "", 0, 0,
                 P::BeforeRecording, "lies before the recording"});
    c.push_back({"an interval", "100", "150", "250", false, "A", "", 200, 300});
    c.push_back({"an interval ending at the recording's end", "500", "100", "600", false, "A", "", 1000, 200});
    c.push_back({"a point at the recording's end", "600", "", "", false, "A", "", 1200, 0});
    c.push_back({"an interval ending after the recording", "500", "100.5", "600.5", false, "A", "", 0, 0,
                 P::EndsAfterRecording, "ends after the end of the recording (the recording lasts 600 s"});
    c.push_back({"a time after the recording", "600.5", "", "", false, "A", "", 0, 0, P::AfterRecording,
                 "lies after the end of the recording"});
    c.push_back({"the next 23:00 is a day on", "23:00:00", "", "", false, "A", "", 0, 0, P::AfterRecording,
                 "lies after the end of the recording"});
    c.push_back({"no time", "ten", "", "", false, "A", "", 0, 0, P::BadTime, "the time must be"});
    c.push_back({"no clock time", "25:61:00", "", "", false, "A", "", 0, 0, P::BadTime, "the time must be"});
    c.push_back({"an excluded interval", "100", "30", "130", true, "A", "", 200, 60});
    c.push_back({"an excluded point", "100", "", "", true, "A", "", 0, 0, P::ExcludedPoint,
                 "only an interval can be excluded"});
    c.push_back({"no label", "100", "", "", false, "", "", 0, 0, P::EmptyLabel, "the label must not be empty"});
    c.push_back({"BIDS' n/a as a label", "100", "", "", false, "n/a", "n/a", 200, 0});
    c.push_back({"a label of 120 characters", "100", "", "", false, repeatedText("あ", 120), "", 200, 0});
    // A longer label would not fit whole in an EDF+ annotation's text.
    c.push_back({"a label over 120 characters", "100", "", "", false, repeatedText("a", 121), "", 0, 0, P::LabelTooLong,
                 "the label is longer than 120 characters"});
    c.push_back({"a note of 1000 characters", "101", "", "", false, "B", repeatedText("メ", 1000), 202, 0});
    c.push_back({"a note over 1000 characters", "100", "", "", false, "A", repeatedText("n", 1001), 0, 0,
                 P::NoteTooLong, "the note is longer than 1000 characters"});
    return c;
}

}  // namespace vx31::testing
