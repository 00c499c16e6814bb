// SPDX-License-Identifier: Apache-2.0
#pragma once
// What `stats` prints: the statistics of a measurement as JSON or as a
// table for people, both telling the same things (the settings used, the
// interval, each channel, the baseline, each level and its events).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Json.h"
#include "analysis/Statistics.h"

namespace vx31::tool {

// The statistics of one phase of the recording (markers/Phases.h).
struct PhaseReport {
    std::string name;
    double startSeconds = 0.0, endSeconds = 0.0;  // elapsed
    MeasurementStatistics statistics;
};

// The statistics as computed and the settings that gave them.
struct StatsReport {
    std::string file;
    Completeness completeness;  // of the file, whatever interval the figures are of
    StatisticsSettings settings;
    MeasurementStatistics statistics;
    // The excluded markers' intervals in elapsed seconds, from and to.
    std::vector<std::pair<double, double>> excludedSeconds;
    std::optional<std::vector<PhaseReport>> phases;  // with --phases
    // With --baseline-marker: the label whose first marker the baseline
    // interval ends at.
    std::optional<std::string> baselineMarker;
};

// A value that cannot be computed is null together with everything derived
// from it: a channel without data (or with values that are not numbers) has
// null min, max and mean; without a baseline the drop level and all of its
// figures and events are null.
Json statsJson(const StatsReport& r);

// The aligned table of --text on standard output.
void printStatsText(const StatsReport& r);

// Time of day with tenths, hours counted on past midnight ("24:10:50.5"),
// of a count of half seconds.
std::string clockWithTenths(int64_t halfSeconds);
// Elapsed time with tenths, "h:mm:ss.s".
std::string elapsedWithTenths(int64_t halfSeconds);

}  // namespace vx31::tool
