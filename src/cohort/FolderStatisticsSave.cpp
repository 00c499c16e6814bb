// SPDX-License-Identifier: Apache-2.0
#include "cohort/FolderStatisticsSave.h"

#include <cerrno>
#include <thread>

#include "data/MeasurementRecord.h"
#include "library/MeasurementList.h"
#include "output/CsvExport.h"
#include "output/SaveTarget.h"
#include "platform/SystemError.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

// Saves the statistics of a folder's recordings as a table, with a second file for the settings
// behind it. folderStatisticsRequest picks the folder from the list's selection, and
// saveFolderStatistics takes that request through the dialog, the computation and the two writes.
// Cancelling, in the dialog or during the computation, comes before the first write and so leaves
// no file. Each Failed outcome has shown a message box first.
FolderStatisticsRequest folderStatisticsRequest(const MeasurementList& list, const std::u16string& workingDirectory) {
    const int selected = list.SelectedIndex();
    if (selected >= 0) {
        const std::u16string& path = list.EntryAt(selected).path;
        const size_t slash = path.find_last_of(u"/\\");
        // A slash at position 0 is the root itself, so it is kept: "/a.vmr" gives "/" and not an
        // empty folder.
        if (slash != std::u16string::npos) return {path.substr(0, slash == 0 ? 1 : slash), false};
        return {workingDirectory, false};
    }
    return {joinPath(joinPath(workingDirectory, u"NIRS_VX31"), u"Data"), true};
}

FolderStatisticsOutcome saveFolderStatistics(SystemServices& services, const FolderStatisticsRequest& request,
                                             const AnalysisSettings& analysis, const CohortProgress& progress) {
    const auto target = chooseNewSaveTarget(services, MessageId::CsvSaveFilter, csvTargetPath,
                                            folderSaveName(request.folder, u"-statistics.csv"));
    if (!target) return FolderStatisticsOutcome::Cancelled;
    const std::u16string settingsPath = cohortSettingsPath(*target);
    if (services.fileExists(settingsPath) || !services.findFiles(settingsPath).empty()) {
        // No call has failed here; EEXIST only supplies the system's wording for a name already
        // taken.
        services.messageBox(cannotSaveFileMessage(toUtf8(settingsPath) + ": " + systemErrorText(EEXIST)));
        return FolderStatisticsOutcome::Failed;
    }
    CohortSettings settings;
    settings.analysis = analysis;
    // Excluded intervals are sample indices of one recording and mean nothing for the others in
    // the folder.
    settings.analysis.statistics.excluded.clear();
    settings.recursive = request.recursive;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is not known; one job is used then.
    settings.jobs = cores == 0 ? 1 : static_cast<int>(cores);
    const CohortResult result = cohortTable(services, request.folder, settings, progress);
    if (result.cancelled) return FolderStatisticsOutcome::Cancelled;
    if (!result.folderProblem.empty()) {
        services.messageBox(cannotSaveFileMessage(toUtf8(request.folder) + ": " + result.folderProblem));
        return FolderStatisticsOutcome::Failed;
    }
    const FileWriteResult written = services.writeNewFileDetailed(*target, result.table);
    if (!written) {
        services.messageBox(cannotSaveFileMessage(written.reason));
        return FolderStatisticsOutcome::Failed;
    }
    // Described from the same `settings` the table was computed with, so changes to them belong
    // above cohortTable.
    const std::string described = cohortSettingsTable(settings);
    const FileWriteResult settingsWritten =
        services.writeNewFileDetailed(settingsPath, std::vector<uint8_t>(described.begin(), described.end()));
    // The table is already on disk at this point and stays there, although the outcome is Failed.
    if (!settingsWritten) {
        services.messageBox(cannotSaveFileMessage(toUtf8(settingsPath) + ": " + settingsWritten.reason));
        return FolderStatisticsOutcome::Failed;
    }
    // Unreadable recordings do not make the save fail: the user is told their number and the
    // outcome is still Written.
    if (result.failed > 0) {
        services.messageBox(Message(MessageId::UnreadableRecordings, {result.failed}));
    }
    return FolderStatisticsOutcome::Written;
}

}  // namespace vx31
