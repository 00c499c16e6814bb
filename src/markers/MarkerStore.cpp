#include "markers/MarkerStore.h"

#include <algorithm>

#include "markers/MarkerFile.h"
#include "platform/Text.h"

namespace vx31 {

std::u16string markerFilePath(std::u16string_view measurementPath) {
    return std::u16string(measurementPath) + u".events.tsv";
}

std::u16string markerBackupPath(std::u16string_view measurementPath) {
    return std::u16string(measurementPath) + u".events.tsv~";
}

MarkerLoad loadMarkers(FileSystem& files, std::u16string_view measurementPath) {
    MarkerLoad out;
    const std::u16string path = markerFilePath(measurementPath);
    const std::string shown = toUtf8(baseName(path));
    if (!files.fileExists(path)) return out;
    out.exists = true;
    const auto bytes = files.readFile(path, kMaxMarkerFileBytes);
    if (!bytes) {
        out.problem = shown + ": cannot be read (not a regular file, unreadable, or larger than 16 MB)";
        return out;
    }
    ParsedMarkers parsed =
        parseMarkerFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (parsed.problem) {
        out.problem = shown + " line " + std::to_string(parsed.problem->line) + ": " + parsed.problem->message;
        return out;
    }
    out.markers = std::move(parsed.markers);
    if (parsed.codePage932) out.note = shown + ": read as code page 932 (not UTF-8); a save writes it as UTF-8";
    return out;
}

void sortMarkers(std::vector<Marker>& markers) {
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.onsetHalfSeconds < b.onsetHalfSeconds; });
}

FileWriteResult saveMarkers(FileSystem& files, std::u16string_view measurementPath, std::vector<Marker> markers,
                            int64_t startHalfSeconds) {
    sortMarkers(markers);
    const std::string text = formatMarkerFile(markers, startHalfSeconds);
    return files.replaceFileKeepingBackup(markerFilePath(measurementPath),
                                          std::vector<uint8_t>(text.begin(), text.end()),
                                          markerBackupPath(measurementPath));
}

}  // namespace vx31
