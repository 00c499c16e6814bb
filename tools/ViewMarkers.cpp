// SPDX-License-Identifier: Apache-2.0
#include "ViewMarkers.h"

#include <cstdio>
#include <utility>

#include "CommandLine.h"
#include "markers/MarkerStore.h"

namespace vx31::tool {

// Loads the markers for a drawing: a problem is printed and gives nullopt, which is not the same
// as an empty list, while a note is printed and the markers are still handed over.
std::optional<std::vector<Marker>> markersToDraw(FileSystem& files, const std::u16string& path) {
    MarkerLoad load = loadMarkers(files, path);
    if (!load.ok()) {
        std::fprintf(stderr, "nirs-vx31-tool: %s; nothing was drawn\n", oneLine(load.problem).c_str());
        return std::nullopt;
    }
    if (!load.note.empty()) std::fprintf(stderr, "nirs-vx31-tool: %s\n", oneLine(load.note).c_str());
    return std::move(load.markers);
}

}  // namespace vx31::tool
