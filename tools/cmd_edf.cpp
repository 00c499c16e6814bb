// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool edf FILE OUT.edf [--average N]
// nirs-vx31-tool edf --dir IN_DIR OUT_DIR [--average N]
// Converts measurements to EDF+ for biosignal tools; never replaces a file.
// A restart that goes back in time continues in OUT-2.edf, OUT-3.edf, ...;
// every file written is named on standard output, one per line.

#include <cstdio>
#include <memory>

#include "Command.h"
#include "CommandLine.h"
#include "ConvertFiles.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "interchange/EdfMarkers.h"
#include "interchange/EdfMeasurement.h"
#include "markers/MarkerStore.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "usecases/SmoothingWords.h"

namespace vx31::tool {
namespace {

const std::string kUsage =
    "usage: nirs-vx31-tool edf FILE OUT.edf [--average N]\n"
    "       nirs-vx31-tool edf --dir IN_DIR OUT_DIR [--average N]\n" +
    averageOptionHelp(16) +
    "Writes EDF+ files (signals rSO2, oxHb, dxHb, toHb at 2 Hz); every signal's\n"
    "prefiltering field says the values' moving average (\"moving average 11 samples\n"
    "centred\" for N = 5) or \"none\". A restart that goes back in time continues in\n"
    "OUT-2.edf, OUT-3.edf, ... Existing files are never replaced. Prints the name\n"
    "of every file written, one per line: control characters as \\n, \\t, \\xHH\n"
    "and a backslash doubled.\n"
    "The markers of FILE.events.tsv (see markers) become annotations: onset, duration\n"
    "and \"label\" or \"label: note\", an excluded interval's text beginning with\n"
    "\"BAD \" so that MNE-Python leaves it out. A text longer than 512 bytes is cut\n"
    "to 512, ending in \"\u2026\", and a note on standard error says so.\n"
    "With --dir every measurement file of IN_DIR goes into OUT_DIR (created when\n"
    "missing): NAME.EXT becomes NAME.edf; where two inputs would both become\n"
    "NAME.edf (a.VMR and a.csv), or one could become the other's continuation\n"
    "(m.VMR and m-2.VMR: m-2.edf), each of them becomes NAME.EXT.edf instead\n"
    "(m.VMR.edf, continued in m.VMR-2.edf, and m-2.VMR.edf).\n";

// Every file written (more than one when a restart goes back in time) is
// named on standard output.
// The markers beside the measurement (FILE.events.tsv) become annotations;
// a malformed events file stops the export rather than leave its markers out
// unnoticed.
bool writeEdf(FileSystem& files, const MeasurementRecord& rec, Smoothing smoothing, const std::u16string& in,
              const std::u16string& out, std::u16string* failedPath, std::string* error) {
    MarkerLoad markers = loadMarkers(files, in);
    if (!markers.ok()) {
        *failedPath = in;
        *error = "its markers: " + markers.problem + "; nothing was exported";
        return false;
    }
    if (!markers.note.empty()) std::fprintf(stderr, "nirs-vx31-tool: %s\n", oneLine(markers.note).c_str());
    const auto result = writeMeasurementEdf(rec, files, out, EdfSettings{smoothing, std::move(markers.markers)});
    if (!result.ok) {
        *failedPath = result.failedPath;
        *error = result.error.empty() ? writeFailureText(result.cause) : result.error;
        return false;
    }
    if (result.cutTexts > 0)
        reportFileError(out, "note: " + std::to_string(result.cutTexts) + " marker text(s) longer than " +
                                 std::to_string(kEdfMaxTextBytes) + " bytes cut to " +
                                 std::to_string(kEdfMaxTextBytes) + ", ending in \u2026 (the most EDF+ readers keep)");
    for (const auto& path : result.written) std::printf("%s\n", oneLine(pathToNative(path)).c_str());
    return true;
}

CommandRun defineEdf(CLI::App& app) {
    return defineConversion(app, "edf", u".edf", writeEdf, OutputFiles::WithContinuations);
}

const Registrar registrar({"edf", "edf FILE OUT.edf | --dir IN_DIR OUT_DIR [--average N]   export as EDF+", defineEdf,
                           kUsage});

}  // namespace
}  // namespace vx31::tool
