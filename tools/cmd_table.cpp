// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool table FILE OUT [--average N]
// nirs-vx31-tool table --dir IN_DIR OUT_DIR [--average N]
// The samples of a measurement as a table for analysis programs
// (cohort/SampleTable.h); never replaces a file.

#include <cstdio>
#include <memory>

#include "Command.h"
#include "CommandLine.h"
#include "ConvertFiles.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "cohort/CohortTable.h"
#include "cohort/Delimited.h"
#include "cohort/SampleTable.h"
#include "platform/ConsoleServices.h"
#include "platform/InterruptedWrites.h"
#include "platform/Text.h"
#include "usecases/SmoothingWords.h"

namespace vx31::tool {
namespace {

// A std::string and not a plain literal because the help for --average is put in at program start.
// It must stay above the registrar, which uses it during the same initialisation.
const std::string kUsage =
    "usage: nirs-vx31-tool table FILE OUT [--average N]\n"
    "       nirs-vx31-tool table --dir IN_DIR OUT_DIR [--average N]\n"
    "  FILE          a measurement (extension vmr, VMR, csv or CSV); OUT the new table, comma-separated\n"
    "                (tab-separated when OUT ends in .tsv)\n"
    "  --dir         every measurement file of IN_DIR into OUT_DIR (created when missing): NAME.EXT becomes\n"
    "                NAME.csv (NAME.EXT.csv where two would meet). Ends with a line counting the files\n"
    "                converted, skipped (not measurement files) and failed\n" +
    averageOptionHelp(16) +
    "The table is UTF-8 with one header line, time,elapsed_s,rso2,oxhb,dxhb,tohb, and event when the\n"
    "measurement has markers (FILE.events.tsv): one line per half-second sample, time as ISO 8601 date and\n"
    "time of day with tenths, elapsed seconds since the first sample, the values with a point, and an empty\n"
    "cell where the statistics see no data (no rSO2, a break sample, no toHb, inside an excluded marker).\n"
    "event names the markers covering the sample. pandas reads it as it is:\n"
    "  pandas.read_csv(OUT, parse_dates=[\"time\"])\n"
    "The CSV export (csv) stays the device's format; an existing file is never replaced.\n";

// With --dir, in and out name folders, otherwise files. The strings stay in native form until the
// command runs.
struct TableOptions {
    std::string in, out;
    bool dir = false;
    Smoothing smoothing;
};

// Reads `in` and writes its table to `out`; false after telling why.
bool tableFile(ConsoleServices& services, MeasurementRecord& record, const std::u16string& in,
               const std::u16string& out, Smoothing smoothing) {
    // Has to live until the function returns, so that a run stopped while reading or writing can
    // still name this output as not written.
    const PendingOutput pending(pathToNative(out));
    std::string error;
    // The separator follows from the name of OUT, a tab for .tsv and a comma otherwise. Success is
    // judged by error alone, not by whether the table holds text.
    const std::string table = sampleTableOfFile(services, record, in, smoothing, separatorForTable(out), &error);
    if (!error.empty()) {
        reportFileError(in, error);
        return false;
    }
    // The writer takes bytes, hence the copy. It also refuses a name that exists already, which
    // makes this file count as failed.
    return writeOutputFile(services, out, std::vector<uint8_t>(table.begin(), table.end()));
}

// Converts one file after another and carries on past a failure, so one bad recording does not
// cost the rest. The failures are counted and show in the exit code at the end.
int tableFolder(ConsoleServices& services, const std::u16string& inDir, const std::u16string& outDir,
                Smoothing smoothing) {
    if (!prepareFolders(services, inDir, outDir)) return kExitFile;
    int skipped = 0, converted = 0, failed = 0;
    std::vector<CohortFailure> unlisted;
    const std::vector<std::u16string> names = listMeasurementFiles(services, inDir, false, &skipped, &unlisted);
    // What could not be listed counts as failed, so that a folder read only in part does not end
    // as a success. The name "./" stands for IN_DIR itself and is reported as that path instead of
    // being joined to it.
    for (const CohortFailure& f : unlisted) {
        reportFileError(f.file == u"./" ? inDir : joinPath(inDir, f.file), f.error);
        ++failed;
    }
    // Worked out for all names together, because a clash shows only when they are compared: A.vmr
    // and A.csv would both become A.csv, so they get A.vmr.csv and A.csv.csv. outputs[k] belongs
    // to names[k].
    const std::vector<std::u16string> outputs = distinctOutputNames(names, u".csv");
    // One record serves all files in turn, so it is set up once and not for each file.
    MeasurementRecord record;
    record.initialise();
    for (size_t k = 0; k < names.size(); ++k) {
        const std::u16string in = joinPath(inDir, names[k]), out = joinPath(outDir, outputs[k]);
        std::fprintf(stderr, "[%zu/%zu] %s -> %s\n", k + 1, names.size(), oneLine(toUtf8(in)).c_str(),
                     oneLine(toUtf8(out)).c_str());
        if (tableFile(services, record, in, out, smoothing))
            ++converted;
        else
            ++failed;
    }
    // With three recordings of which one cannot be read, this tells 2 converted and 1 failed.
    std::fprintf(stderr, "nirs-vx31-tool: %s: %d converted, %d skipped, %d failed\n", oneLine(toUtf8(inDir)).c_str(),
                 converted, skipped, failed);
    // Skipped files do not matter here: a folder that also holds other kinds of files still ends
    // with kExitOk.
    return failed == 0 ? kExitOk : kExitFile;
}

// The options are shared with the returned function because parsing fills them after this function
// has returned.
CommandRun defineTable(CLI::App& app) {
    auto o = std::make_shared<TableOptions>();
    addPath(app, "FILE", o->in);
    addPath(app, "OUT", o->out);
    addFlag(app, "--dir", o->dir);
    addAverage(app, o->smoothing);
    return [o] {
        // The extension is asked of a single file only. With --dir the argument is a folder, and
        // its listing picks the measurement files.
        if (!o->dir && !isMeasurementName(o->in))
            return usageError("table", o->in + ": FILE must end in .vmr, .VMR, .csv or .CSV");
        ConsoleServices services;
        const std::u16string in = pathFromNative(o->in), out = pathFromNative(o->out);
        // Branches off before the record below is made, since tableFolder brings its own.
        if (o->dir) return tableFolder(services, in, out, o->smoothing);
        MeasurementRecord record;
        record.initialise();
        return tableFile(services, record, in, out, o->smoothing) ? kExitOk : kExitFile;
    };
}

// Constructed before main, which is how the command becomes known without a call from here.
const Registrar registrar({"table",
                           "table FILE OUT | --dir IN_DIR OUT_DIR [--average N]   the samples as a table for pandas",
                           defineTable, kUsage});

}  // namespace
}  // namespace vx31::tool
