#include <algorithm>

#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/MovingAverage.h"
#include "graph/GraphView.h"
#include "library/ListCommands.h"
#include "library/ListLine.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

bool LoadListEntry(ListContext& ctx, int i) {
    if (i < 0 || i >= ctx.list.Count()) return false;
    const std::u16string path = ctx.list.EntryAt(i).path;
    FileKind kind = FileKind::None;
    switch (ctx.list.Source()) {
        case ListSource::OpenedFiles:
            kind = fileKindOf(path);
            break;
        case ListSource::SdCard:
            kind = FileKind::Binary;
            break;
        case ListSource::None:
            return false;
    }
    if (kind == FileKind::None) return false;

    bool loaded;
    {
        BusyCursor busy(ctx.services);
        loaded = kind == FileKind::Binary ? readBinaryMeasurement(ctx.record, ctx.services, ctx.workingDirectory, path)
                                          : readCsvMeasurement(ctx.record, ctx.services, path);
    }
    if (!loaded) {
        ctx.services.messageBox(kCannotLoadMessage);
        return false;
    }
    if (ctx.graph.resetWindow) ctx.graph.resetWindow();
    const int average = ctx.graph.averageLength ? std::clamp(ctx.graph.averageLength(), 1, kAverageLevels) : 1;
    {
        BusyCursor busy(ctx.services);
        applyMovingAverage(ctx.record, average);
    }
    if (ctx.graph.redraw) ctx.graph.redraw();
    return true;
}

void listSelectionCommand(ListContext& ctx) {
    const int i = ctx.list.SelectedIndex();
    if (i < 0 || i >= ctx.list.Count() || ctx.list.Source() == ListSource::None) return;
    LoadListEntry(ctx, i);
}

}  // namespace vx31
