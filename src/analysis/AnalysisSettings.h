// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the desaturation statistics are computed with, as a user chooses it:
// the moving average, the two levels, the shortest event, the bridge over
// gaps and the baseline (an interval, or the 300 s before a marker). One
// value for the statistics window, the folder table and the tool's `stats`;
// its defaults are StatisticsSettings' and its ranges are written here, so
// that the window's boxes, the options and a table's settings agree.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Statistics.h"

namespace vx31 {

struct SettingRange {
    double lo, hi;
    bool holds(double v) const { return v >= lo && v <= hi; }
};
inline constexpr SettingRange kLevelPercentRange{0.0, 100.0};  // threshold and drop
inline constexpr SettingRange kMinEventSecondsRange{0.0, 86400.0};
inline constexpr SettingRange kBridgeSecondsRange{0.0, 60.0};
inline constexpr SettingRange kBaselineSecondsRange{0.0, 1209600.0};  // the longest record: 14 days

struct AnalysisSettings {
    // The smoothing, levels, shortest event, bridge and baseline interval;
    // `excluded` stays empty here: it comes from each recording's markers.
    StatisticsSettings statistics;
    // The baseline is the 300 s before the first marker with this label
    // instead of the interval above.
    std::optional<std::string> baselineMarker;
};

bool sameAnalysisSettings(const AnalysisSettings& a, const AnalysisSettings& b);

// Every setting as a key and a value a program can read: average (1 the raw
// values), threshold_percent, drop_percent, min_event_s, bridge_s,
// baseline_from_s, baseline_to_s (both empty when a marker decides) and
// baseline_marker (empty for none). Numbers in the shortest form that reads
// back to the same value.
std::vector<std::pair<std::string, std::string>> analysisSettingsEntries(const AnalysisSettings& settings);

// The settings of such entries (the viewer's remembered ones). A key that is
// missing, unknown, unreadable or out of its range leaves that setting at
// its default, and so does a baseline interval that ends before it starts:
// a damaged settings file never gives settings the window could not show.
AnalysisSettings analysisSettingsFromEntries(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace vx31
