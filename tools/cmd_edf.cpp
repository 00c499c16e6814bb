// nirs-vx31-tool edf FILE OUT.edf [--average N]
// nirs-vx31-tool edf --dir IN_DIR OUT_DIR [--average N]
// Converts measurements to EDF+ for biosignal tools; never replaces a file.
// A restart that goes back in time continues in OUT-2.edf, OUT-3.edf, ...;
// every file written is named on standard output, one per line.

#include <algorithm>
#include <cstdio>

#include "Command.h"
#include "LoadFile.h"
#include "data/MovingAverage.h"
#include "interchange/EdfMeasurement.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool edf FILE OUT.edf [--average N]\n"
    "       nirs-vx31-tool edf --dir IN_DIR OUT_DIR [--average N]   (N 1..30)\n"
    "Writes EDF+ files (signals rSO2, oxHb, dxHb, toHb at 2 Hz); with N > 1 the\n"
    "moving average of N is written instead of the raw values. A restart that\n"
    "goes back in time continues in OUT-2.edf, OUT-3.edf, ... Existing files are\n"
    "never replaced. Prints the name of every file written.\n";

bool convert(ConsoleServices& services, MeasurementRecord& rec, const std::u16string& in, const std::u16string& out,
             int average, std::u16string* failedPath, std::string* error) {
    if (!loadMeasurementFile(rec, services, in, error)) {
        *failedPath = in;
        return false;
    }
    const bool smoothed = average > 1;
    if (smoothed) applyMovingAverage(rec, average);
    const auto result = writeMeasurementEdf(rec, services, out, EdfSettings{smoothed});
    if (!result.ok) {
        *failedPath = result.failedPath;
        *error = result.error;
        return false;
    }
    for (const auto& path : result.written) std::printf("%s\n", toUtf8(path).c_str());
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
        if (!e.isDirectory && measurementKindOf(e.name) != MeasurementKind::None) names.push_back(e.name);
    }
    std::sort(names.begin(), names.end());

    MeasurementRecord rec;
    rec.initialise();
    int converted = 0, failed = 0, index = 0;
    for (const auto& name : names) {
        ++index;
        const std::u16string stem = name.substr(0, name.find_last_of(u'.'));
        const std::u16string in = joinPath(inDir, name), out = joinPath(outDir, stem + u".edf");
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

int runEdf(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    bool dir = false;
    int average = 1;
    for (size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--help" || args[k] == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        } else if (args[k] == "--dir") {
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
    if (measurementKindOf(a) == MeasurementKind::None) {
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

const Registrar registrar({"edf", "edf FILE OUT.edf | --dir IN_DIR OUT_DIR [--average N]   export as EDF+", runEdf,
                           kUsage});

}  // namespace
}  // namespace vx31::tool
