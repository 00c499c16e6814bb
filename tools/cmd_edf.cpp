// nirs-vx31-tool edf FILE OUT.edf [--average N]
// nirs-vx31-tool edf --dir IN_DIR OUT_DIR [--average N]
// Converts measurements to EDF+ for biosignal tools; never replaces a file.
// A restart that goes back in time continues in OUT-2.edf, OUT-3.edf, ...;
// every file written is named on standard output, one per line.

#include <cstdio>

#include "Command.h"
#include "ConvertFiles.h"
#include "LoadFile.h"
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

// Every file written (more than one when a restart goes back in time) is
// named on standard output.
bool writeEdf(FileSystem& files, const MeasurementRecord& rec, bool smoothed, int, const std::u16string& out,
              std::u16string* failedPath, std::string* error) {
    const auto result = writeMeasurementEdf(rec, files, out, EdfSettings{smoothed});
    if (!result.ok) {
        *failedPath = result.failedPath;
        *error = result.error;
        return false;
    }
    for (const auto& path : result.written) std::printf("%s\n", toUtf8(path).c_str());
    return true;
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
    if (dir) {
        const auto counts = convertFolder(services, a, b, average, u".edf", FolderNaming::Stem, writeEdf);
        if (!counts) return kExitFile;
        std::fprintf(stderr, "nirs-vx31-tool: %d converted, %d failed, %zu measurement files in %s\n",
                     counts->converted, counts->failed, counts->measurements, toUtf8(a).c_str());
        return folderExitStatus(*counts);
    }
    if (measurementKindOf(a) == MeasurementKind::None) return usageError({}, notMeasurementName(positional[0]));
    return convertFile(services, a, b, average, writeEdf);
}

const Registrar registrar({"edf", "edf FILE OUT.edf | --dir IN_DIR OUT_DIR [--average N]   export as EDF+", runEdf,
                           kUsage});

}  // namespace
}  // namespace vx31::tool
