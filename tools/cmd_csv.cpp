// nirs-vx31-tool csv FILE OUT [--average N]
// nirs-vx31-tool csv --dir IN_DIR OUT_DIR [--average N]
// Converts measurements to the viewer's CSV export; never replaces a file.

#include <algorithm>
#include <cstdio>
#include <map>

#include "Command.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "data/CsvMeasurement.h"
#include "data/MovingAverage.h"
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

// Reads `in` and writes its export to `out`; returns the reason on failure.
bool convert(ConsoleServices& services, MeasurementRecord& rec, const std::u16string& in, const std::u16string& out,
             int average, std::u16string* failedPath, std::string* error) {
    if (!loadMeasurementFile(rec, services, in, error)) {
        *failedPath = in;
        return false;
    }
    const bool smoothed = average > 1;
    if (smoothed) applyMovingAverage(rec, average);
    const FileWriteResult written = writeMeasurementCsv(rec, services, out, smoothed, average);
    if (!written) {
        *failedPath = out;
        *error = writeFailureText(written);
        return false;
    }
    return true;
}

// The output names of the inputs of a folder, in their order (see kUsage).
std::vector<std::u16string> csvOutputNames(const std::vector<std::u16string>& names) {
    std::vector<std::u16string> out;
    std::vector<bool> full(names.size(), false);
    for (;;) {
        out.clear();
        for (size_t k = 0; k < names.size(); ++k)
            out.push_back(full[k] ? names[k] + u".csv" : names[k].substr(0, names[k].find_last_of(u'.')) + u".csv");
        // Names with the extension kept are distinct among themselves; a plain
        // name that meets another output keeps its extension too, until no
        // two outputs meet.
        std::map<std::u16string, int> uses;
        for (const auto& o : out) ++uses[o];
        bool changed = false;
        for (size_t k = 0; k < names.size(); ++k) {
            if (!full[k] && uses[out[k]] > 1) {
                full[k] = true;
                changed = true;
            }
        }
        if (!changed) return out;
    }
}

int convertFolder(ConsoleServices& services, const std::u16string& inDir, const std::u16string& outDir, int average) {
    const auto inEntries = services.findFiles(inDir);
    if (inEntries.empty() || !inEntries.front().isDirectory) {
        reportFileError(inDir, "is not a folder");
        return kExitFile;
    }
    const auto outEntries = services.findFiles(outDir);
    if (outEntries.empty()) {
        if (!services.createDirectory(outDir)) {
            reportFileError(outDir, "cannot create the folder");
            return kExitFile;
        }
    } else if (!outEntries.front().isDirectory) {
        reportFileError(outDir, "is not a folder");
        return kExitFile;
    }

    std::vector<std::u16string> names;
    int skipped = 0;
    for (const auto& e : services.findFiles(joinPath(inDir, u"*"))) {
        if (e.name == u"." || e.name == u"..") continue;
        if (!e.isDirectory && measurementKindOf(e.name) != MeasurementKind::None)
            names.push_back(e.name);
        else
            ++skipped;
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::u16string> outputs = csvOutputNames(names);

    MeasurementRecord rec;
    rec.initialise();
    int converted = 0, failed = 0;
    for (size_t k = 0; k < names.size(); ++k) {
        const std::u16string in = joinPath(inDir, names[k]), out = joinPath(outDir, outputs[k]);
        std::fprintf(stderr, "[%zu/%zu] %s -> %s\n", k + 1, names.size(), toUtf8(in).c_str(), toUtf8(out).c_str());
        std::u16string failedPath;
        std::string error;
        if (convert(services, rec, in, out, average, &failedPath, &error)) {
            ++converted;
        } else {
            reportFileError(failedPath, error);
            ++failed;
        }
    }
    std::fprintf(stderr, "nirs-vx31-tool: %s: %d converted, %d skipped, %d failed\n", toUtf8(inDir).c_str(), converted,
                 skipped, failed);
    return failed == 0 ? kExitOk : kExitFile;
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
    if (dir) return convertFolder(services, a, b, average);
    if (measurementKindOf(a) == MeasurementKind::None)
        return usageError(kUsage, positional[0] + ": the extension must be vmr, VMR, csv or CSV");
    MeasurementRecord rec;
    rec.initialise();
    std::u16string failedPath;
    std::string error;
    if (!convert(services, rec, a, b, average, &failedPath, &error)) {
        reportFileError(failedPath, error);
        return kExitFile;
    }
    return kExitOk;
}

const Registrar registrar({"csv", "csv FILE OUT | --dir IN_DIR OUT_DIR [--average N]   export as CSV", runCsv,
                           kUsage});

}  // namespace
}  // namespace vx31::tool
