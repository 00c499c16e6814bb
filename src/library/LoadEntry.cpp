// SPDX-License-Identifier: Apache-2.0
#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/MeasurementHeader.h"
#include "data/MovingAverage.h"
#include "library/ListCommands.h"
#include "library/ListLine.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

// Loads a list entry into the shared record and brings the graph into line with it. A selection
// change goes through listSelectionCommand to LoadListEntry, which picks a reader, fills the
// record, smooths it and then calls the graph hooks. The hooks are optional and run in a fixed
// order, with the redraw last so that it draws finished data. ensureDeviceFolder creates the
// folder unless the search finds a directory there; a plain file of that name does not count.
void ensureDeviceFolder(FileSystem& files, const std::u16string& workingDirectory, const std::u16string& deviceId) {
    const std::u16string folder = deviceFolderPath(workingDirectory, deviceId);
    bool isDirectory = false;
    for (const auto& e : files.findFiles(folder)) isDirectory = isDirectory || e.isDirectory;
    if (!isDirectory) files.createDirectory(folder);
}

bool LoadListEntry(ListContext& ctx, int i) {
    if (i < 0 || i >= ctx.list.Count()) return false;
    // A copy, not a reference into the list, so the path stays valid for the hooks below even if
    // the list changes meanwhile.
    const std::u16string path = ctx.list.EntryAt(i).path;
    MeasurementKind kind = MeasurementKind::None;
    switch (ctx.list.Source()) {
        case ListSource::OpenedFiles:
            kind = measurementKindOf(path);
            break;
        case ListSource::SdCard:
            // The extension is not consulted here: the card import lists a file only after its
            // head parsed as a binary header.
            kind = MeasurementKind::Binary;
            break;
        case ListSource::None:
            return false;
    }
    if (kind == MeasurementKind::None) return false;

    ReadResult read;
    {
        BusyCursor busy(ctx.services);
        read = kind == MeasurementKind::Binary ? readBinaryMeasurement(ctx.record, ctx.services, path)
                                               : readCsvMeasurement(ctx.record, ctx.services, path);
        // Must follow a successful read, since the folder is named after the device ID now in the
        // record.
        if (read.ok() && kind == MeasurementKind::Binary)
            ensureDeviceFolder(ctx.services, ctx.workingDirectory, ctx.record.deviceId);
    }
    // The busy cursor's scope has ended by now, so it does not span the message boxes.
    if (!read.ok()) {
        // The reader's word on the file first, then the load's own.
        if (ctx.graph.shown) ctx.graph.shown(u"");
        if (!read.message.empty()) ctx.services.messageBox(read.message);
        ctx.services.messageBox(MessageId::CannotLoad);
        return false;
    }
    if (ctx.graph.resetWindow) ctx.graph.resetWindow();
    {
        BusyCursor busy(ctx.services);
        // Always, also for the raw values: the smoothed arrays then belong to
        // this measurement, and a later box change smooths it afresh.
        applyMovingAverage(ctx.record, ctx.smoothing.n());
    }
    // Comes before the redraw so that what is kept beside the file, such as its markers, already
    // belongs to this measurement when the graph draws.
    if (ctx.graph.shown) ctx.graph.shown(path);
    if (ctx.graph.redraw) ctx.graph.redraw();
    return true;
}

void listSelectionCommand(ListContext& ctx) {
    const int i = ctx.list.SelectedIndex();
    if (i < 0 || i >= ctx.list.Count() || ctx.list.Source() == ListSource::None) return;
    LoadListEntry(ctx, i);
}

}  // namespace vx31
