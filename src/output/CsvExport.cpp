// SPDX-License-Identifier: Apache-2.0
#include "output/CsvExport.h"

#include "data/CsvMeasurement.h"
#include "data/MeasurementRecord.h"
#include "output/SaveTarget.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

Message cannotSaveFileMessage(std::string_view cause) {
    if (cause.empty()) return Message(MessageId::CannotSaveFile);
    return Message(MessageId::CannotSaveFileBecause, {fromUtf8(cause)});
}

std::u16string csvTargetPath(std::u16string_view chosen) { return targetPathWithExtension(chosen, u".csv", u".CSV"); }

CsvExportOutcome exportCsv(SystemServices& services, const MeasurementList& list, const MeasurementRecord& record,
                           Smoothing smoothing) {
    if (!exportAvailable(list, record)) return CsvExportOutcome::NotAvailable;

    const auto chosen = chooseNewSaveTarget(services, MessageId::CsvSaveFilter, csvTargetPath,
                                            selectedMeasurementSaveName(list, u".csv"));
    if (!chosen) return CsvExportOutcome::Cancelled;
    const std::u16string& target = *chosen;

    const std::optional<Smoothing> applied = askApplySmoothing(services, smoothing);
    if (!applied) return CsvExportOutcome::Cancelled;

    // Created exclusively through a temporary file moved into place: a file
    // that appeared since the check is not replaced, and a failure (a full
    // disk, a read-only folder) leaves nothing behind. The device's format
    // names the box's N in its 移動平均 line whichever arrays are written.
    if (const FileWriteResult written =
            writeMeasurementCsv(record, services, target, applied->smoothed(), smoothing.n());
        !written) {
        services.messageBox(cannotSaveFileMessage(written.reason), u"", MessageBoxType::Ok);
        return CsvExportOutcome::Failed;
    }
    return CsvExportOutcome::Written;
}

}  // namespace vx31
