// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool dump FILE [--average N]: every sample as text, for diffing.

#include <cstdio>
#include <memory>

#include "Command.h"
#include "CommandLine.h"
#include "LoadFile.h"
#include "data/MovingAverage.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "usecases/SmoothingWords.h"

namespace vx31::tool {
namespace {

// Prints a measurement as tab-separated text, one line per sample. defineDump ties the options to
// a shared DumpOptions and returns the closure that does the work later: load the record,
// recompute its smoothed columns, hand it to dumpRecord. That order matters, because dumpRecord
// prints the smoothed arrays just as it finds them.
const std::string kUsage =
    "usage: nirs-vx31-tool dump FILE [--average N]\n"
    "  FILE          a measurement (extension vmr, VMR, csv or CSV)\n" +
    averageOptionHelp(16) +
    "prints a header line and per sample: index, anchor time of day in seconds (-1 none), raw rSO2 oxHb dxHb\n"
    "toHb, smoothed rSO2 oxHb dxHb toHb, tab-separated. The smoothed columns are always the moving average\n"
    "of N computed, also for N = 1 (1 sample on each side), which the viewer and the other commands never\n"
    "show (for them 1 means the raw values): a diagnostic of the smoothing itself. Nothing is created.\n";

// Each array is read by index up to sampleCount, so all nine must hold at least that many
// elements. A record without samples gives the header line alone.
int dumpRecord(const MeasurementRecord& rec) {
    std::printf(
        "# startYear=%d startMonth=%d startDay=%d startHour=%d startMinute=%d startSecond=%d endHour=%d "
        "endMinute=%d endSecond=%d deviceId=%s sampleCount=%d durationHalfSeconds=%d\n",
        rec.startYear, rec.startMonth, rec.startDay, rec.startHour, rec.startMinute, rec.startSecond, rec.endHour,
        rec.endMinute, rec.endSecond, toUtf8(rec.deviceId).c_str(), rec.sampleCount, rec.durationHalfSeconds);
    for (int32_t i = 0; i < rec.sampleCount; ++i) {
        const auto k = static_cast<size_t>(i);
        // Nine significant digits are enough to tell any two 32-bit floats apart; the six that %g
        // prints by default would make close values look equal in a diff.
        std::printf("%d\t%d\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\n", i, rec.sampleTime[k],
                    static_cast<double>(rec.rawRso2[k]), static_cast<double>(rec.rawOxHb[k]),
                    static_cast<double>(rec.rawDxHb[k]), static_cast<double>(rec.rawToHb[k]),
                    static_cast<double>(rec.smoothRso2[k]), static_cast<double>(rec.smoothOxHb[k]),
                    static_cast<double>(rec.smoothDxHb[k]), static_cast<double>(rec.smoothToHb[k]));
    }
    // Output is buffered, so a full disk or a closed pipe may show only at this flush; it then
    // becomes the exit status.
    return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
}

struct DumpOptions {
    std::string file;
    Smoothing smoothing;
};

CommandRun defineDump(CLI::App& app) {
    // Held by a shared pointer because the options are filled in after this function has returned,
    // and the closure reads them later still.
    auto o = std::make_shared<DumpOptions>();
    addMeasurementFile(app, "FILE", o->file);
    addAverage(app, o->smoothing);
    return [o] {
        ConsoleServices services;
        MeasurementRecord rec;
        if (!loadOrReport(rec, services, pathFromNative(o->file), LoadPurpose::ReadOnly)) return kExitFile;
        // The smoothed columns are the kernel's output for any N, 1 included.
        applyMovingAverage(rec, o->smoothing.n());
        return dumpRecord(rec);
    };
}

const Registrar registrar({"dump", "dump FILE [--average N]         every sample, raw and smoothed, tab-separated",
                           defineDump, kUsage});

}  // namespace
}  // namespace vx31::tool
