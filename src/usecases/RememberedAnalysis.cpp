// SPDX-License-Identifier: Apache-2.0
#include "usecases/RememberedAnalysis.h"

#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

constexpr std::string_view kKey = "statistics";

// What the window does not edit is not its to keep.
bool windowSetting(const std::string& key) { return key != "average" && key != "baseline_marker"; }

}  // namespace

AnalysisSettings rememberedAnalysisSettings(SystemServices& services) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::u16string& line : services.rememberedTexts(kKey)) {
        const std::string text = toUtf8(line);
        const size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        std::string key = text.substr(0, equals);
        if (windowSetting(key)) entries.emplace_back(std::move(key), text.substr(equals + 1));
    }
    return analysisSettingsFromEntries(entries);
}

void rememberAnalysisSettings(SystemServices& services, const AnalysisSettings& settings) {
    // The window's interval, whatever a marker would make of it elsewhere.
    AnalysisSettings window = settings;
    window.baselineMarker.reset();
    std::vector<std::u16string> lines;
    for (const auto& [key, value] : analysisSettingsEntries(window))
        if (windowSetting(key)) lines.push_back(fromUtf8(key + "=" + value));
    services.rememberTexts(kKey, lines);
}

}  // namespace vx31
