// SPDX-License-Identifier: Apache-2.0
#pragma once
// The statistics window's settings from one run of the viewer to the next:
// kept in the services' remembered texts (the viewer's settings file) as
// "key=value" lines of analysisSettingsEntries. Only what the window edits
// is kept: the smoothing is the moving-average box's, and the window has no
// baseline marker.

#include "analysis/AnalysisSettings.h"

namespace vx31 {

class SystemServices;

// The settings kept, each missing or damaged one at its default.
AnalysisSettings rememberedAnalysisSettings(SystemServices& services);

// Keeps the window's settings of `settings` for the next run.
void rememberAnalysisSettings(SystemServices& services, const AnalysisSettings& settings);

}  // namespace vx31
