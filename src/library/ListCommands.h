// SPDX-License-Identifier: Apache-2.0
#pragma once
// The commands of the measurement list: opening files, loading the selected
// entry and removing it. They run inside the window's handlers and reach the
// graph only through GraphHooks, so that they stay free of the window.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Smoothing.h"
#include "library/MeasurementList.h"

namespace vx31 {

class EnableControl;
class FileSystem;
class MeasurementRecord;
class SystemServices;

// What loading a measurement needs of the graph view.
struct GraphHooks {
    std::function<void()> resetWindow;  // time window back to the start of the loaded recording
    std::function<void()> redraw;       // draws the whole graph again
    // The record now holds the measurement read from `path`, or none (an
    // empty path: the list emptied, a read failed): what is kept beside the
    // file (its markers) follows, before the redraw.
    std::function<void(const std::u16string& path)> shown;
};

struct ListContext {
    MeasurementList& list;
    MeasurementRecord& record;
    SystemServices& services;
    const std::u16string& workingDirectory;
    GraphHooks graph;
    // The moving-average box as the command starts: a load smooths the new
    // measurement with it before the graph draws.
    Smoothing smoothing{};
};

// The open dialog's filter is MessageId::OpenFilesFilter.
// Most files one use of the open dialog adds.
constexpr int kMaxOpenBatch = 128;
// Characters the dialog can return for one choice (folder and names).
constexpr size_t kOpenResultLimit = 8192;

// The messages are MessageId::AlreadyListed (with the file name) and
// MessageId::CannotLoad.

// Adds one batch of chosen files (full paths, in the dialog's order) to the
// list: unsuitable files are skipped, a file already listed is reported, a
// path named twice in the batch counts once,
// the batch is sorted by file name and appended (replacing a list of SD card
// entries). Nothing is selected or loaded. Returns how many were added.
int addOpenedFiles(MeasurementList& list, SystemServices& services, const std::vector<std::u16string>& paths);

// Whether the choice fits the dialog's result buffer: the folder of the
// first file, then every name, each ended by a zero, and a final zero.
bool fitsOpenResult(const std::vector<std::u16string>& paths);

// The open command: runs the open dialog and adds the chosen files. `button`
// is disabled while the command runs.
void openFilesCommand(MeasurementList& list, SystemServices& services, EnableControl* button);

// Loads entry i into the record: the reader chosen by the source and the
// extension; after a binary file the device's archive folder is made sure
// of, then the window reset, the moving average and the redraw. When the
// reader fails, its own message (a wrong magic) and then "データを読み込み
// できません。" are shown. Returns whether the measurement was loaded.
bool LoadListEntry(ListContext& ctx, int i);

// Makes sure the archive folder of `deviceId` below `workingDirectory`
// exists, as loading a binary measurement does; a failure is ignored.
void ensureDeviceFolder(FileSystem& files, const std::u16string& workingDirectory, const std::u16string& deviceId);

// The user changed the selected line: loads it.
void listSelectionCommand(ListContext& ctx);

// Removes the selected entry, rebuilds the remaining lines from their
// files, selects the entry at the removed position (or the new last one)
// and loads it; empties the record and redraws when the last entry goes.
void removeSelectedCommand(ListContext& ctx);

}  // namespace vx31
