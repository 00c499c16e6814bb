// SPDX-License-Identifier: Apache-2.0
#include "usecases/MarkerImport.h"

#include <string_view>

#include "interchange/EdfAnnotationReader.h"
#include "interchange/EdfMarkers.h"
#include "markers/MarkerFile.h"
#include "markers/MarkerMerge.h"

namespace vx31 {

// Runs the bytes through one of two parsers and splits the markers it read by withinRecording.
// Bytes that look like EDF are never tried as an events file afterwards, so the error is the EDF
// reader's own. A parser's failure returns early, with both lists still empty.
MarkerImport readMarkerImport(std::span<const uint8_t> bytes, const MeasurementRecord& record, int64_t endHalfSeconds) {
    MarkerImport out;
    std::vector<Marker> read;
    if (looksLikeEdf(bytes)) {
        out.fromEdf = true;
        EdfMarkerRead edf = markersFromEdf(bytes, record);
        if (!edf.ok()) {
            out.error = edf.error;
            return out;
        }
        out.ownSkipped = edf.ownSkipped;
        read = std::move(edf.markers);
    } else {
        ParsedMarkers parsed =
            parseMarkerFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (parsed.problem) {
            out.error = "neither EDF+ nor an events file: line " + std::to_string(parsed.problem->line) + ": " +
                        parsed.problem->message;
            return out;
        }
        read = std::move(parsed.markers);
    }
    // The conditional picks the destination list by reference, and m is moved into that one only.
    for (Marker& m : read) (withinRecording(m, endHalfSeconds) ? out.markers : out.outside).push_back(std::move(m));
    return out;
}

}  // namespace vx31
