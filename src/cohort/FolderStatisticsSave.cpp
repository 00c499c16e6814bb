#include "cohort/FolderStatisticsSave.h"

#include <thread>

#include "data/MeasurementRecord.h"
#include "library/MeasurementList.h"
#include "output/CsvExport.h"
#include "output/SaveTarget.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

FolderStatisticsRequest folderStatisticsRequest(const MeasurementList& list, const std::u16string& workingDirectory) {
    const int selected = list.SelectedIndex();
    if (selected >= 0) {
        const std::u16string& path = list.EntryAt(selected).path;
        const size_t slash = path.find_last_of(u"/\\");
        if (slash != std::u16string::npos) return {path.substr(0, slash == 0 ? 1 : slash), false};
        return {workingDirectory, false};
    }
    return {joinPath(joinPath(workingDirectory, u"NIRS_VX31"), u"Data"), true};
}

FolderStatisticsOutcome saveFolderStatistics(SystemServices& services, const FolderStatisticsRequest& request,
                                             int averageLength, const CohortProgress& progress) {
    const auto target = chooseNewSaveTarget(services, MessageId::CsvSaveFilter, csvTargetPath);
    if (!target) return FolderStatisticsOutcome::Cancelled;
    CohortSettings settings;
    settings.average = averageLength;
    settings.recursive = request.recursive;
    const unsigned cores = std::thread::hardware_concurrency();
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
    if (result.failed > 0) {
        services.messageBox(Message(MessageId::UnreadableRecordings, {result.failed}));
    }
    return FolderStatisticsOutcome::Written;
}

}  // namespace vx31
