// SPDX-License-Identifier: Apache-2.0
#pragma once
// The markers `render` and `print` draw: those kept beside the measurement
// in NAME.EXT.events.tsv, none when there is no such file.

#include <optional>
#include <string>
#include <vector>

#include "markers/Marker.h"
#include "platform/SystemServices.h"

namespace vx31::tool {

// The markers of the measurement at `path`; nullopt, with the problem (the
// file and, for a malformed one, its line) on standard error, when the file
// exists but cannot be read. The drawing is then refused rather than made
// without them: a picture of a marked recording without its markers would
// pass for an unmarked one.
std::optional<std::vector<Marker>> markersToDraw(FileSystem& files, const std::u16string& path);

inline constexpr const char* kViewMarkersUsage =
    "The markers kept beside FILE in FILE.events.tsv (see the markers command) are drawn when it exists;\n"
    "a malformed one is named with its line and nothing is drawn (exit status 1).\n";

}  // namespace vx31::tool
