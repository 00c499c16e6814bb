// SPDX-License-Identifier: Apache-2.0
// A typed marker time read once for the dialog and the tool: the forms the
// table of both front ends does not spell out one by one.

#include <gtest/gtest.h>

#include "usecases/MarkerInput.h"

namespace vx31 {
namespace {

constexpr int64_t kHour = 7200;  // half seconds

TEST(MarkerInput, EveryFormOfATypedTimeOnARecordingOverSeveralDays) {
    const int64_t start = 22 * kHour;  // 22:00:00 on day 1
    struct Case {
        const char* text;
        std::optional<int64_t> elapsed;
        MarkerProblem problem;
    };
    const Case cases[] = {
        {"23:00:00", kHour, MarkerProblem::None},
        {" 23:00:00.5 ", kHour + 1, MarkerProblem::None},
        {"01:00:00", 3 * kHour, MarkerProblem::None},     // after midnight, not before the start
        {"25:00:00", 3 * kHour, MarkerProblem::None},     // hours past 24 as the statistics show them
        {"2d 01:00:00", 3 * kHour, MarkerProblem::None},  // the same moment named by its day
        {"3d 01:00:00", 27 * kHour, MarkerProblem::None},
        {"3d01:00:00", 27 * kHour, MarkerProblem::None},
        {"1d 21:59:59", std::nullopt, MarkerProblem::BeforeRecording},
        {"1d 22:00:00", 0, MarkerProblem::None},
        {"0d 23:00:00", std::nullopt, MarkerProblem::BadTime},  // days count from 1
        {"2d 25:00:00", std::nullopt, MarkerProblem::BadTime},  // a named day's hours stay below 24
        {"23:00:00.3", std::nullopt, MarkerProblem::BadTime},   // half seconds only
        {"7200.5", 14401, MarkerProblem::None},
        {"-1", std::nullopt, MarkerProblem::BadTime},
        {"", std::nullopt, MarkerProblem::BadTime},
        {"d 01:00:00", std::nullopt, MarkerProblem::BadTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMarkerTime(c.text, start), c.elapsed);
        EXPECT_EQ(markerTimeProblem(c.text, start), c.problem);
    }
}

// An import is checked by the same rule as a typed marker: what --add
// refuses is never imported either.
TEST(MarkerInput, AWholeMarkerIsCheckedAsATypedOneIs) {
    const MarkerRecording r{0, 1200};
    struct Case {
        Marker marker;
        MarkerProblem problem;
    };
    const Case cases[] = {
        {{0, 1200, "A", true, ""}, MarkerProblem::None},
        {{1200, 0, "A", false, ""}, MarkerProblem::None},
        {{1000, 201, "A", false, ""}, MarkerProblem::EndsAfterRecording},
        {{1201, 0, "A", false, ""}, MarkerProblem::AfterRecording},
        {{-1, 0, "A", false, ""}, MarkerProblem::BeforeRecording},
        {{5, 0, "BAD", true, ""}, MarkerProblem::ExcludedPoint},  // an EDF+ "BAD" annotation without duration
        {{5, 0, "", false, ""}, MarkerProblem::EmptyLabel},
        {{5, 0, "A", false, std::string(60 << 20, 'x')}, MarkerProblem::NoteTooLong},
        {{5, 0, "\xFF", false, ""}, MarkerProblem::NotUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker.label + " " + std::to_string(c.marker.onsetHalfSeconds));
        EXPECT_EQ(markerProblem(c.marker, r), c.problem);
    }
}

}  // namespace
}  // namespace vx31
