#pragma once
// Where markers meet the viewer's plot and its time fields: which marker a
// click is near, and the elapsed time of a time of day the user typed.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "markers/Marker.h"

namespace vx31 {

// The marker a click at x picks, given `xOf` (elapsed half seconds to plot
// x): the point marker or interval edge nearest x within `tolerance`
// pixels, else the shortest interval whose band holds x. nullopt for none.
std::optional<size_t> markerNear(const std::vector<Marker>& markers, int x, int tolerance,
                                 const std::function<int(int64_t)>& xOf);

// The elapsed half seconds of a time of day typed by the user, on a
// recording whose first sample is at `startHalfSeconds` (time of day, hours
// counted on past midnight). A time before 24:00:00 is taken on the
// recording's first day, or on a later day when the recording had passed
// midnight by then (01:00:00 on a recording started at 22:00:00 is 3 hours
// in). nullopt for a time before the recording.
std::optional<int64_t> elapsedOfTimeOfDay(int64_t timeOfDayHalfSeconds, int64_t startHalfSeconds);

}  // namespace vx31
