// SPDX-License-Identifier: Apache-2.0
#pragma once
// The SD card import: every measurement file in the root folder of a
// removable volume is archived once into the folder of the device that
// recorded it, and the measurement list is replaced by the files on the
// volumes (the entries point at the card, not at the archive copies).

#include <string>
#include <string_view>
#include <vector>

#include "library/ListCommands.h"
#include "library/ListLine.h"

namespace vx31 {

class RemovableVolumes;

// Without a removable volume the user is told MessageId::InsertCard, without
// a measurement file on them MessageId::NoMeasurementData.

// Most names tried for an archive copy whose own name is taken by another
// measurement (NAME~2.VMR ... NAME~999.VMR).
constexpr int kMaxArchiveAlternatives = 999;

// What a run did, for callers that want to report more than the list shows.
struct SdImportResult {
    bool ran = false;  // false: the system volume was unknown, nothing happened
    int removableVolumes = 0;
    int measurementFiles = 0;            // counted in the first pass
    std::vector<std::u16string> copies;  // archive copies made, full paths
};

// Whether a directory entry name counts as a measurement file of the card:
// its last four characters are exactly `extension` or its lower-case form
// (".VMR" or ".vmr"; ".Vmr" does not count).
bool isCardMeasurementName(std::u16string_view name, std::u16string_view extension);

// Sorts paths by UTF-16 units over the length of the shorter one; a path
// that is a prefix of another keeps its place relative to it.
void sortCardCandidates(std::vector<std::u16string>& paths);

// The import command. `ctx.graph.redraw` is called when an SD card list is
// emptied because no measurement was found.
SdImportResult importFromSdCard(ListContext& ctx, RemovableVolumes& volumes, std::u16string_view extension);

}  // namespace vx31
