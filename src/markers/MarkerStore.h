// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading a measurement's markers through the platform's file system
// (every change is updateMarkers, MarkerUpdate.h). The measurement file is never opened for writing; the markers'
// file is the one file the program replaces on purpose, atomically, with the
// previous version kept as NAME.EXT.events.tsv~.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "markers/Marker.h"
#include "platform/SystemServices.h"

namespace vx31 {

// NAME.EXT.events.tsv and its backup NAME.EXT.events.tsv~ beside NAME.EXT.
std::u16string markerFilePath(std::u16string_view measurementPath);
std::u16string markerBackupPath(std::u16string_view measurementPath);

struct MarkerLoad {
    std::vector<Marker> markers;  // empty when there is no file
    bool exists = false;          // the markers' file is there
    // Set when the file exists but cannot be read or is malformed: a
    // message naming the file and, for a malformed one, the line. Such a
    // file must not be saved over without asking.
    std::string problem;
    // Set when a readable file was read otherwise than as UTF-8 (code page
    // 932 from a Japanese editor): worth telling, no error.
    std::string note;
    bool ok() const { return problem.empty(); }
};

// A file larger than this is no markers' file.
inline constexpr size_t kMaxMarkerFileBytes = 16u << 20;

MarkerLoad loadMarkers(FileSystem& files, std::u16string_view measurementPath);
// The markers of the file's bytes as read (nullopt: it could not be read),
// with loadMarkers' message for a file that is not one.
MarkerLoad markersOfFile(std::u16string_view measurementPath, const std::optional<std::vector<uint8_t>>& bytes);

// The order the file is written in and the tool numbers: by onset, stable.
void sortMarkers(std::vector<Marker>& markers);

}  // namespace vx31
