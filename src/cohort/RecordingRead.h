// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading one measurement for a table: by the viewer's extension rule, and
// when it fails, why, in the words the tool uses for every command, so that
// a row's `error` reads as `nirs-vx31-tool stats FILE` would have said it.

#include <string>

#include "data/MeasurementRecord.h"

namespace vx31 {

class FileSystem;

// Reads `path` into `record` (raw values, nothing computed). Empty on
// success, else the reason ("no such file", "not a VX31 binary measurement
// file (no \"PZ48\" magic)", ...).
std::string readRecording(MeasurementRecord& record, FileSystem& files, const std::u16string& path);

}  // namespace vx31
