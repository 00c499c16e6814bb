// SPDX-License-Identifier: Apache-2.0
#include "usecases/SmoothingWords.h"

#include <algorithm>

namespace vx31 {

// Builds the moving average's help text and its name in reports, taking the upper limit from
// Smoothing::kMax so that the help follows it.
std::string averageOptionHelp(size_t column) {
    const std::string option = "  --average N";
    // Keeps at least one space after the option, which is 13 characters long: column 10 becomes
    // 14, for both lines.
    const size_t indent = std::max(column, option.size() + 1);
    return option + std::string(indent - option.size(), ' ') +
           "the viewer's moving-average box: 1 the raw values (default), 2.." + std::to_string(Smoothing::kMax) +
           " the centred\n" + std::string(indent, ' ') +
           "moving average over N samples on each side (a window of 2N+1 samples)\n";
}

std::string smoothingName(Smoothing smoothing) {
    return smoothing.smoothed() ? "moving average " + std::to_string(smoothing.n()) : "raw";
}

}  // namespace vx31
