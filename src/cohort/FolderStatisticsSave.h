// SPDX-License-Identifier: Apache-2.0
#pragma once
// "フォルダの統計をCSVで保存…" of the measurement list's context menu: the
// statistics of every recording of a folder as one table (CohortTable.h),
// saved as the other exports save: a save dialog that never names an
// existing file, the safe writer, and a failure told with its cause.

#include <string>
#include <string_view>

#include "cohort/CohortTable.h"

namespace vx31 {

class MeasurementList;
class SystemServices;

// The menu's text is MessageId::FolderStatisticsMenu, the progress box's
// MessageId::FolderStatisticsProgress.

struct FolderStatisticsRequest {
    std::u16string folder;
    bool recursive = false;
};

// The folder of the selected entry; with nothing selected, the archive of
// every device below the working directory (NIRS_VX31/Data), subfolders
// included.
FolderStatisticsRequest folderStatisticsRequest(const MeasurementList& list, const std::u16string& workingDirectory);

enum class FolderStatisticsOutcome { Cancelled, Written, Failed };

// Asks for the file, computes the table with `settings` (the statistics
// window's, with the moving average the graph draws with) and writes it,
// and beside it the settings it was made with (cohortSettingsPath), so that
// the table says what its figures mean. A settings file already at that
// name is told before anything is computed. `progress` may cancel.
// Recordings that could not be read are rows with their error, and the
// user is told how many there are.
FolderStatisticsOutcome saveFolderStatistics(SystemServices& services, const FolderStatisticsRequest& request,
                                             const AnalysisSettings& settings, const CohortProgress& progress);

}  // namespace vx31
