// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool csv FILE OUT [--average N]
// nirs-vx31-tool csv --dir IN_DIR OUT_DIR [--average N]
// Converts measurements to the viewer's CSV export; never replaces a file.

#include <cstdio>
#include <memory>

#include "Command.h"
#include "CommandLine.h"
#include "ConvertFiles.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "data/CsvMeasurement.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "usecases/SmoothingWords.h"

namespace vx31::tool {
namespace {

// Registers the csv command, whose own share of the work is writing one loaded record.
// defineConversion gets writeCsv as a callback with the command's name and extension, and calls
// for it once a record and its output path are at hand. kUsage is built at run time and handed to
// the registrar, so it must stay defined above it: objects of one source file are initialized in
// the order they are written.
const std::string kUsage =
    "usage: nirs-vx31-tool csv FILE OUT [--average N]\n"
    "       nirs-vx31-tool csv --dir IN_DIR OUT_DIR [--average N]\n"
    "  FILE          a measurement (extension vmr, VMR, csv or CSV); OUT the new CSV file\n"
    "  --dir         converts every measurement file of IN_DIR into OUT_DIR (created when missing):\n"
    "                NAME.EXT becomes NAME.csv; where two inputs would both become NAME.csv (a.VMR and\n"
    "                a.csv), each of them becomes NAME.EXT.csv instead (a.VMR.csv, a.csv.csv). Ends with\n"
    "                a line counting the files converted, skipped (not measurement files) and failed\n" +
    averageOptionHelp(16) +
    "an existing file is never replaced; the names on standard error are told one to a line, control\n"
    "characters written \\n, \\t, \\xHH and a backslash doubled\n";

// The unnamed parameter is the input path, unused here but part of the callback's signature, which
// the EDF writer shares. Both failedPath and error are filled on failure; on success neither is
// touched.
bool writeCsv(FileSystem& files, const MeasurementRecord& rec, Smoothing smoothing, const std::u16string&,
              const std::u16string& out, std::u16string* failedPath, std::string* error) {
    const FileWriteResult written = writeMeasurementCsv(rec, files, out, smoothing.smoothed(), smoothing.n());
    if (!written) {
        *failedPath = out;
        *error = writeFailureText(written);
        return false;
    }
    return true;
}

CommandRun defineCsv(CLI::App& app) { return defineConversion(app, "csv", u".csv", writeCsv); }

const Registrar registrar({"csv", "csv FILE OUT | --dir IN_DIR OUT_DIR [--average N]   export as CSV", defineCsv,
                           kUsage});

}  // namespace
}  // namespace vx31::tool
