// SPDX-License-Identifier: Apache-2.0
// The statistics window's settings kept between runs: only what the window
// edits is kept, so the box's moving average and the tool's baseline marker
// never come back as the window's.

#include <gtest/gtest.h>

#include "platform/testing/ScriptedServices.h"
#include "usecases/RememberedAnalysis.h"

namespace vx31 {
namespace {

TEST(RememberedAnalysis, OnlyTheWindowsSettingsAreKept) {
    ScriptedServices services;
    AnalysisSettings a;
    a.statistics.smoothing = *Smoothing::of(5);
    a.statistics.thresholdPercent = 60;
    a.statistics.baselineToSeconds = 450;
    a.baselineMarker = "clamp";
    rememberAnalysisSettings(services, a);
    for (const std::u16string& line : services.remembered["statistics"]) {
        EXPECT_NE(line.rfind(u"average=", 0), 0u);
        EXPECT_NE(line.rfind(u"baseline_marker=", 0), 0u);
    }
    const AnalysisSettings back = rememberedAnalysisSettings(services);
    EXPECT_EQ(back.statistics.smoothing, Smoothing{});
    EXPECT_FALSE(back.baselineMarker);
    EXPECT_EQ(back.statistics.thresholdPercent, 60);
    EXPECT_EQ(back.statistics.baselineToSeconds, 450);
}

}  // namespace
}  // namespace vx31
