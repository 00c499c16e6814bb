// SPDX-License-Identifier: Apache-2.0
#include "analysis/AnalysisSettings.h"

#include <charconv>
#include <cmath>

namespace vx31 {

namespace {

// Turns analysis settings into key and text pairs and back, and compares two sets of them. Reading
// starts from the defaults and replaces a field only when its text passes numberIn, so a bad entry
// costs no setting but its own. The baseline interval is the exception: its two ends depend on
// each other and are judged together once all entries are read.
std::string number(double v) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back to the same double,
    // which fits well within 32 characters. It adds no terminating zero, so the string is cut at
    // r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::optional<double> numberIn(const std::string& text, SettingRange range) {
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be used up, so "50%" is refused rather than read as 50. from_chars
    // also accepts "inf" and "nan", hence the test for a finite value.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v) || !range.holds(v))
        return std::nullopt;
    return v;
}

}  // namespace

bool sameAnalysisSettings(const AnalysisSettings& a, const AnalysisSettings& b) {
    const StatisticsSettings &s = a.statistics, &t = b.statistics;
    // The excluded runs take no part, so settings that differ only there count as the same.
    return s.smoothing == t.smoothing && s.thresholdPercent == t.thresholdPercent && s.dropPercent == t.dropPercent &&
           s.minEventSeconds == t.minEventSeconds && s.bridgeSeconds == t.bridgeSeconds &&
           s.baselineFromSeconds == t.baselineFromSeconds && s.baselineToSeconds == t.baselineToSeconds &&
           a.baselineMarker == b.baselineMarker;
}

std::vector<std::pair<std::string, std::string>> analysisSettingsEntries(const AnalysisSettings& settings) {
    const StatisticsSettings& s = settings.statistics;
    const bool marker = settings.baselineMarker.has_value();
    return {{"average", std::to_string(s.smoothing.n())},
            {"threshold_percent", number(s.thresholdPercent)},
            {"drop_percent", number(s.dropPercent)},
            {"min_event_s", number(s.minEventSeconds)},
            {"bridge_s", number(s.bridgeSeconds)},
            {"baseline_from_s", marker ? std::string() : number(s.baselineFromSeconds)},
            {"baseline_to_s", marker ? std::string() : number(s.baselineToSeconds)},
            {"baseline_marker", marker ? *settings.baselineMarker : std::string()}};
}

AnalysisSettings analysisSettingsFromEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
    AnalysisSettings out;
    StatisticsSettings& s = out.statistics;
    const StatisticsSettings defaults;
    for (const auto& [key, value] : entries) {
        const auto set = [&](double& field, SettingRange range) {
            if (const auto v = numberIn(value, range)) field = *v;
        };
        if (key == "average") {
            // "4.5" is refused, not rounded. The range is checked before the cast, and the
            // dereference relies on Smoothing::of accepting each whole number in that range.
            if (const auto n = numberIn(value, {Smoothing::kRaw, Smoothing::kMax}); n && *n == std::floor(*n))
                s.smoothing = *Smoothing::of(static_cast<int>(*n));
        } else if (key == "threshold_percent") {
            set(s.thresholdPercent, kLevelPercentRange);
        } else if (key == "drop_percent") {
            set(s.dropPercent, kLevelPercentRange);
        } else if (key == "min_event_s") {
            set(s.minEventSeconds, kMinEventSecondsRange);
        } else if (key == "bridge_s") {
            set(s.bridgeSeconds, kBridgeSecondsRange);
        } else if (key == "baseline_from_s") {
            set(s.baselineFromSeconds, kBaselineSecondsRange);
        } else if (key == "baseline_to_s") {
            set(s.baselineToSeconds, kBaselineSecondsRange);
        } else if (key == "baseline_marker" && !value.empty()) {
            out.baselineMarker = value;
        }
    }
    // Tested after the loop because the two ends may come in any order, or one alone: a start of
    // 400 without an end meets the default end of 300, and both go back to their defaults.
    if (!(s.baselineFromSeconds < s.baselineToSeconds)) {
        s.baselineFromSeconds = defaults.baselineFromSeconds;
        s.baselineToSeconds = defaults.baselineToSeconds;
    }
    return out;
}

}  // namespace vx31
