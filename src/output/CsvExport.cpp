#include "output/CsvExport.h"

#include "data/CsvMeasurement.h"
#include "data/MeasurementRecord.h"
#include "library/MeasurementList.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// An entry of that name that a new file would collide with; a folder of the
// name does not stop the export (the write then fails and says so).
bool targetExists(FileSystem& files, const std::u16string& target) {
    for (const auto& e : files.findFiles(target)) {
        if (!e.isDirectory && !e.isTemporary) return true;
    }
    return false;
}

}  // namespace

std::u16string csvTargetPath(std::u16string_view chosen) {
    if (chosen.find(u".csv", 1) != std::u16string_view::npos || chosen.find(u".CSV", 1) != std::u16string_view::npos)
        return std::u16string(chosen);
    std::u16string target(chosen);
    target += u".csv";
    return target;
}

CsvExportOutcome exportCsv(SystemServices& services, const MeasurementList& list, const MeasurementRecord& record,
                           int averageLength) {
    const ListSource source = list.Source();
    if ((source != ListSource::OpenedFiles && source != ListSource::SdCard) || list.Count() < 1 ||
        record.durationHalfSeconds < 1)
        return CsvExportOutcome::NotAvailable;

    auto chosen = services.saveFileDialog(kCsvSaveFilter);
    if (!chosen) return CsvExportOutcome::Cancelled;
    std::u16string target = csvTargetPath(*chosen);
    while (targetExists(services, target)) {
        services.messageBox(formatS(kCsvTargetExistsMessage, target), u"", MessageBoxType::Ok);
        // Shown again from the name chosen before, so the user only edits it.
        chosen = services.saveFileDialog(kCsvSaveFilter, *chosen);
        if (!chosen) return CsvExportOutcome::Cancelled;
        target = csvTargetPath(*chosen);
    }

    bool smoothed = false;
    if (averageLength > 1) {
        const auto answer = services.messageBox(kApplySmoothingQuestion, u"", MessageBoxType::YesNoCancel);
        if (answer == MessageBoxResult::Yes) {
            smoothed = true;
        } else if (answer != MessageBoxResult::No) {
            return CsvExportOutcome::Cancelled;
        }
    }

    // Created exclusively through a temporary file moved into place: a file
    // that appeared since the check is not replaced, and a failure (a full
    // disk, a read-only folder) leaves nothing behind.
    if (!writeMeasurementCsv(record, services, target, smoothed, averageLength)) {
        services.messageBox(kCannotSaveFileMessage, u"", MessageBoxType::Ok);
        return CsvExportOutcome::Failed;
    }
    return CsvExportOutcome::Written;
}

}  // namespace vx31
