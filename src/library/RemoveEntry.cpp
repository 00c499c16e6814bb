// SPDX-License-Identifier: Apache-2.0
#include "data/MeasurementRecord.h"
#include "library/ListCommands.h"
#include "library/ListLine.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

void removeSelectedCommand(ListContext& ctx) {
    MeasurementList& list = ctx.list;
    const int i = list.SelectedIndex();
    if (list.Source() == ListSource::None || i < 0 || i >= list.Count()) return;

    list.RemoveAt(i);
    if (list.Count() == 0) {
        ctx.record.clear();
        if (ctx.graph.shown) ctx.graph.shown(u"");
        if (ctx.graph.redraw) ctx.graph.redraw();
        return;
    }

    // Every line is built afresh from its file, so edits made since the
    // file was listed show; an unreadable file keeps its entry with a zero
    // date so that lines and paths stay in step.
    std::vector<std::u16string> lines;
    {
        BusyCursor busy(ctx.services);
        for (const ListEntry& e : list.entries()) {
            const MeasurementKind kind =
                list.Source() == ListSource::SdCard ? MeasurementKind::Binary : measurementKindOf(e.path);
            RecordingStamp stamp;
            ReadRecordingStamp(ctx.services, e.path, kind, stamp);
            lines.push_back(FormatListLine(baseName(e.path), stamp, kRebuiltCutMarker, ctx.services.wording()));
        }
    }
    list.ReplaceLines(lines);

    const int next = i < list.Count() ? i : i - 1;
    list.Select(next);
    LoadListEntry(ctx, next);
}

}  // namespace vx31
