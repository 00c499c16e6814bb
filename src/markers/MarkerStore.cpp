// SPDX-License-Identifier: Apache-2.0
#include "markers/MarkerStore.h"

#include <algorithm>

#include "markers/MarkerFile.h"
#include "platform/Text.h"

namespace vx31 {

// Finds a measurement's marker file by its name and turns its contents into a marker list or a
// message. loadMarkers does the reading; markersOfFile judges bytes already read, so
// updateMarkers, which reads the file itself, reports the same problems. Neither calls
// sortMarkers: a caller that needs onset order sorts afterwards.
std::u16string markerFilePath(std::u16string_view measurementPath) {
    return std::u16string(measurementPath) + u".events.tsv";
}

std::u16string markerBackupPath(std::u16string_view measurementPath) {
    return std::u16string(measurementPath) + u".events.tsv~";
}

MarkerLoad loadMarkers(FileSystem& files, std::u16string_view measurementPath) {
    const std::u16string path = markerFilePath(measurementPath);
    // A missing file is no problem: ok() holds, exists stays false and the list is empty.
    if (!files.fileExists(path)) return {};
    return markersOfFile(measurementPath, files.readFile(path, kMaxMarkerFileBytes));
}

MarkerLoad markersOfFile(std::u16string_view measurementPath, const std::optional<std::vector<uint8_t>>& bytes) {
    MarkerLoad out;
    const std::string shown = toUtf8(baseName(markerFilePath(measurementPath)));
    out.exists = true;
    if (!bytes) {
        out.problem = shown + ": cannot be read (not a regular file, unreadable, or larger than 16 MB)";
        return out;
    }
    ParsedMarkers parsed =
        parseMarkerFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // The list stays empty on a malformed file, even if some lines parsed.
    if (parsed.problem) {
        out.problem = shown + " line " + std::to_string(parsed.problem->line) + ": " + parsed.problem->message;
        return out;
    }
    out.markers = std::move(parsed.markers);
    if (parsed.codePage932) out.note = shown + ": read as code page 932 (not UTF-8); a save writes it as UTF-8";
    return out;
}

void sortMarkers(std::vector<Marker>& markers) {
    // Stability keeps markers of equal onset in their given order, so sorting again, as
    // updateMarkers does, changes nothing.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.onsetHalfSeconds < b.onsetHalfSeconds; });
}

}  // namespace vx31
