// nirs-vx31-tool csv FILE OUT [--average N]
// nirs-vx31-tool csv --dir IN_DIR OUT_DIR [--average N]
// Converts measurements to the viewer's CSV export; never replaces a file.

#include <algorithm>
#include <cstdio>

#include "Command.h"
#include "LoadFile.h"
#include "data/CsvMeasurement.h"
#include "data/MovingAverage.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool csv FILE OUT [--average N]\n"
    "       nirs-vx31-tool csv --dir IN_DIR OUT_DIR [--average N]   (N 1..30)\n";

// Reads `in` and writes its export to `out`; returns the reason on failure.
bool convert(ConsoleServices& services, MeasurementRecord& rec, const std::u16string& in, const std::u16string& out,
             int average, std::u16string* failedPath, std::string* error) {
    if (!loadMeasurementFile(rec, services, in, error)) {
        *failedPath = in;
        return false;
    }
    const bool smoothed = average > 1;
    if (smoothed) applyMovingAverage(rec, average);
    if (services.fileExists(out)) {
        *failedPath = out;
        *error = "exists already; not replaced";
        return false;
    }
    if (!writeMeasurementCsv(rec, services, out, smoothed, average)) {
        *failedPath = out;
        *error = "cannot be written";
        return false;
    }
    return true;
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
    for (const auto& e : services.findFiles(joinPath(inDir, u"*"))) {
        if (!e.isDirectory && inputKindOf(e.name) != InputKind::None) names.push_back(e.name);
    }
    std::sort(names.begin(), names.end());

    MeasurementRecord rec;
    rec.initialise();
    int converted = 0, failed = 0, index = 0;
    for (const auto& name : names) {
        ++index;
        const std::u16string stem = name.substr(0, name.find_last_of(u'.'));
        const std::u16string in = joinPath(inDir, name), out = joinPath(outDir, stem + u".csv");
        std::fprintf(stderr, "[%d/%zu] %s -> %s\n", index, names.size(), toUtf8(in).c_str(), toUtf8(out).c_str());
        std::u16string failedPath;
        std::string error;
        if (convert(services, rec, in, out, average, &failedPath, &error)) {
            ++converted;
        } else {
            reportFileError(failedPath, error);
            ++failed;
        }
    }
    std::fprintf(stderr, "nirs-vx31-tool: %d converted, %d failed, %zu measurement files in %s\n", converted, failed,
                 names.size(), toUtf8(inDir).c_str());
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
            if (k + 1 >= args.size() || !parseAverageLength(args[k + 1], &average)) {
                std::fputs(kUsage, stderr);
                return kExitUsage;
            }
            ++k;
        } else if (!args[k].empty() && args[k][0] == '-') {
            std::fputs(kUsage, stderr);
            return kExitUsage;
        } else {
            positional.push_back(args[k]);
        }
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    ConsoleServices services;
    const std::u16string a = fromUtf8(positional[0]), b = fromUtf8(positional[1]);
    if (dir) return convertFolder(services, a, b, average);
    if (inputKindOf(a) == InputKind::None) {
        std::fprintf(stderr, "nirs-vx31-tool: %s: the extension must be vmr, VMR, csv or CSV\n", positional[0].c_str());
        return kExitUsage;
    }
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

const Registrar registrar({"csv", "csv FILE OUT | --dir IN_DIR OUT_DIR [--average N]   export as CSV", runCsv});

}  // namespace
}  // namespace vx31::tool
