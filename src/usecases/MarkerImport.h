// SPDX-License-Identifier: Apache-2.0
#pragma once
// Markers to bring into a measurement's list from another file: the
// annotations of an EDF+ file (this program's export, edited in EDFbrowser
// or made elsewhere) or another events file of the markers' own format.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "markers/Marker.h"

namespace vx31 {

struct MarkerImport {
    bool fromEdf = false;         // an EDF+ file, else an events file
    std::vector<Marker> markers;  // the ones that lie within the recording, in the file's order
    std::vector<Marker> outside;  // the ones that do not: an import with any of them is refused
    int ownSkipped = 0;           // EDF+: this program's own annotations (no data, pauses, restarts) left out
    std::string error;            // set: the file cannot be read as either
    bool ok() const { return error.empty(); }
};

// Reads `bytes` as an EDF+ file when they begin as one (its annotations
// placed on the recording's clock: EdfMarkers.h), else as an events file.
// `endHalfSeconds`: the recording's elapsed end.
MarkerImport readMarkerImport(std::span<const uint8_t> bytes, const MeasurementRecord& record, int64_t endHalfSeconds);

}  // namespace vx31
