// SPDX-License-Identifier: Apache-2.0
#include "output/EdfExport.h"

#include "data/MeasurementRecord.h"
#include "interchange/EdfMeasurement.h"
#include "library/MeasurementList.h"
#include "markers/MarkerStore.h"
#include "output/CsvExport.h"
#include "output/SaveTarget.h"
#include "platform/SystemServices.h"

namespace vx31 {

std::u16string edfTargetPath(std::u16string_view chosen) { return targetPathWithExtension(chosen, u".edf", u".EDF"); }

EdfExportOutcome exportEdf(SystemServices& services, const MeasurementList& list, const MeasurementRecord& record,
                           Smoothing smoothing) {
    if (!exportAvailable(list, record)) return EdfExportOutcome::NotAvailable;

    const auto target = chooseNewSaveTarget(services, MessageId::EdfSaveFilter, edfTargetPath,
                                            selectedMeasurementSaveName(list, u".edf"));
    if (!target) return EdfExportOutcome::Cancelled;

    const std::optional<Smoothing> written = askApplySmoothing(services, smoothing);
    if (!written) return EdfExportOutcome::Cancelled;
    // The markers saved beside the measurement become annotations, as in
    // the tool's export. A malformed events file stops the export: leaving
    // its markers out would go unnoticed.
    EdfSettings settings{*written, {}};
    if (const int selected = list.SelectedIndex(); selected >= 0) {
        MarkerLoad markers = loadMarkers(services, list.EntryAt(selected).path);
        if (!markers.ok()) {
            services.messageBox(cannotSaveFileMessage(markers.problem), u"", MessageBoxType::Ok);
            return EdfExportOutcome::Failed;
        }
        settings.markers = std::move(markers.markers);
    }

    // A continuation file that exists already, a full disk or a date EDF+
    // cannot hold: the writer then leaves nothing of this export behind.
    const auto result = [&] {
        BusyCursor busy(services);
        return writeMeasurementEdf(record, services, *target, settings);
    }();
    if (!result.ok) {
        // Below the fixed sentence: the system's cause when a file could not
        // be created, else why nothing could be encoded.
        const std::string& cause = result.error.empty() ? result.cause.reason : result.error;
        services.messageBox(cannotSaveFileMessage(cause), u"", MessageBoxType::Ok);
        return EdfExportOutcome::Failed;
    }
    return EdfExportOutcome::Written;
}

}  // namespace vx31
