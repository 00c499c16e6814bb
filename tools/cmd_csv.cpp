// nirs-vx31-tool csv FILE OUT [--average N]
// nirs-vx31-tool csv --dir IN_DIR OUT_DIR [--average N]
// Converts measurements to the viewer's CSV export; never replaces a file.

#include <cstdio>

#include "Command.h"
#include "ConvertFiles.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "data/CsvMeasurement.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool csv FILE OUT [--average N]\n"
    "       nirs-vx31-tool csv --dir IN_DIR OUT_DIR [--average N]\n"
    "  FILE          a measurement (extension vmr, VMR, csv or CSV); OUT the new CSV file\n"
    "  --dir         converts every measurement file of IN_DIR into OUT_DIR (created when missing):\n"
    "                NAME.EXT becomes NAME.csv; where two inputs would both become NAME.csv (a.VMR and\n"
    "                a.csv), each of them becomes NAME.EXT.csv instead (a.VMR.csv, a.csv.csv). Ends with\n"
    "                a line counting the files converted, skipped (not measurement files) and failed\n"
    "  --average N   moving-average half-width in samples, 1..30; above 1 the smoothed values are written\n"
    "an existing file is never replaced\n";

bool writeCsv(FileSystem& files, const MeasurementRecord& rec, bool smoothed, int average, const std::u16string& out,
              std::u16string* failedPath, std::string* error) {
    const FileWriteResult written = writeMeasurementCsv(rec, files, out, smoothed, average);
    if (!written) {
        *failedPath = out;
        *error = writeFailureText(written);
        return false;
    }
    return true;
}

int runCsv(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    bool dir = false;
    int average = 1;
    for (size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--dir") {
            dir = true;
        } else if (args[k] == "--average") {
            if (k + 1 >= args.size() || !parseAverageLength(args[k + 1], &average))
                return usageError(kUsage, "--average must be 1..30");
            ++k;
        } else if (!args[k].empty() && args[k][0] == '-') {
            return usageError(kUsage, "unknown option " + args[k]);
        } else {
            positional.push_back(args[k]);
        }
    }
    if (positional.size() != 2) return usageError(kUsage);
    ConsoleServices services;
    const std::u16string a = pathFromNative(positional[0]), b = pathFromNative(positional[1]);
    if (dir) {
        return convertFolder(services, a, b, average, u".csv", writeCsv);
    }
    if (measurementKindOf(a) == MeasurementKind::None) return usageError(kUsage, notMeasurementName(positional[0]));
    return convertFile(services, a, b, average, writeCsv);
}

const Registrar registrar({"csv", "csv FILE OUT | --dir IN_DIR OUT_DIR [--average N]   export as CSV", runCsv, kUsage});

}  // namespace
}  // namespace vx31::tool
