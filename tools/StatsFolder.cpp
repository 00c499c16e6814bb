// SPDX-License-Identifier: Apache-2.0
#include "StatsFolder.h"

#include <cerrno>
#include <cstdio>
#include <thread>

#include "Command.h"
#include "CommandLine.h"
#include "FolderProgress.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "cohort/Delimited.h"
#include "platform/ConsoleServices.h"
#include "platform/InterruptedWrites.h"
#include "platform/Text.h"

namespace vx31::tool {

// Makes one table of a folder's recordings and writes it with a second file that holds its
// settings. runStatsFolder refuses targets that exist, takes the separator from the table's name,
// lets cohortTable do the reading while the progress is shown, and then reports the failures and
// writes. Its exit status covers both failed writes and failed recordings.
int defaultJobs() {
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when the count is not known; one job can still do the work.
    return n == 0 ? 1 : static_cast<int>(n);
}

int runStatsFolder(const std::string& inDir, const std::string& out, CohortSettings settings) {
    ConsoleServices services;
    const std::u16string in = pathFromNative(inDir), target = pathFromNative(out);
    const std::u16string described = cohortSettingsPath(target);
    // Told before the folder is read, not after minutes of work.
    for (const std::u16string& path : {target, described})
        if (services.fileExists(path) || !services.findFiles(path).empty()) {
            // The result is made by hand with EEXIST, so that writeFailureText words it as a file
            // that exists already.
            reportWriteFailure(path, FileWriteResult{EEXIST, "File exists"});
            return kExitFile;
        }
    settings.separator = separatorForTable(target);
    const PendingOutput pending(pathToNative(target));
    const PendingOutput pendingSettings(pathToNative(described));
    FolderProgress progress;
    // By reference, so that finish below acts on the object that did the drawing and not on an
    // untouched original.
    const CohortResult r = cohortTable(services, in, settings, std::ref(progress));
    progress.finish();
    if (!r.folderProblem.empty()) {
        reportFileError(in, r.folderProblem);
        return kExitFile;
    }
    // "./" is the folder itself: named as given.
    for (const CohortFailure& f : r.failures) reportFileError(f.file == u"./" ? in : joinPath(in, f.file), f.error);
    // The settings beside the table, so that it says what its figures mean.
    const std::string settingsTable = cohortSettingsTable(settings);
    // The && keeps the settings from being written when the table could not be.
    const bool written =
        writeOutputFile(services, target, r.table) &&
        writeOutputFile(services, described, std::vector<uint8_t>(settingsTable.begin(), settingsTable.end()));
    std::fprintf(stderr, "nirs-vx31-tool: %s: %d converted, %d skipped, %d failed\n", oneLine(inDir).c_str(),
                 r.converted, r.skipped, r.failed);
    return written && r.failed == 0 ? kExitOk : kExitFile;
}

}  // namespace vx31::tool
