// SPDX-License-Identifier: Apache-2.0
// The analysis settings as keys and values (the folder table's settings
// file, the viewer's remembered settings): they read back as written, and a
// damaged value never becomes a setting the window could not show.

#include <gtest/gtest.h>

#include "analysis/AnalysisSettings.h"

namespace vx31 {
namespace {

TEST(AnalysisSettings, EntriesReadBackAsWritten) {
    AnalysisSettings a;
    StatisticsSettings& s = a.statistics;
    s.smoothing = *Smoothing::of(7);
    s.thresholdPercent = 62.5;
    s.dropPercent = 0.1;
    s.minEventSeconds = 86400;
    s.bridgeSeconds = 0;
    s.baselineFromSeconds = 600;
    s.baselineToSeconds = 1200.5;
    EXPECT_TRUE(sameAnalysisSettings(analysisSettingsFromEntries(analysisSettingsEntries(a)), a));
    a.baselineMarker = "麻酔導入";
    const auto entries = analysisSettingsEntries(a);
    EXPECT_EQ(entries[5], (std::pair<std::string, std::string>{"baseline_from_s", ""}))
        << "a marker decides the interval, per recording";
    EXPECT_EQ(analysisSettingsFromEntries(entries).baselineMarker, a.baselineMarker);
}

TEST(AnalysisSettings, ADamagedValueLeavesItsSettingAtTheDefault) {
    const StatisticsSettings defaults;
    struct Case {
        const char* key;
        const char* value;
    };
    for (const Case& c :
         {Case{"threshold_percent", "101"}, Case{"drop_percent", "-1"}, Case{"min_event_s", "abc"},
          Case{"bridge_s", "nan"}, Case{"bridge_s", "61"}, Case{"threshold_percent", "60x"}, Case{"average", "0"},
          Case{"average", "31"}, Case{"average", "2.5"}, Case{"baseline_to_s", "1209601"}, Case{"baseline_to_s", ""}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        AnalysisSettings expected;
        EXPECT_TRUE(sameAnalysisSettings(analysisSettingsFromEntries({{c.key, c.value}}), expected));
    }
    // An interval that ends before it starts: both ends at their defaults.
    const AnalysisSettings reversed =
        analysisSettingsFromEntries({{"baseline_from_s", "900"}, {"baseline_to_s", "600"}});
    EXPECT_EQ(reversed.statistics.baselineFromSeconds, defaults.baselineFromSeconds);
    EXPECT_EQ(reversed.statistics.baselineToSeconds, defaults.baselineToSeconds);
}

}  // namespace
}  // namespace vx31
