// nirs-vx31-tool edf FILE OUT.edf [--average N]
// nirs-vx31-tool edf --dir IN_DIR OUT_DIR [--average N]
// Converts measurements to EDF+ for biosignal tools; never replaces a file.
// A restart that goes back in time continues in OUT-2.edf, OUT-3.edf, ...;
// every file written is named on standard output, one per line.

#include <cstdio>

#include "Command.h"
#include "ConvertFiles.h"
#include "LoadFile.h"
#include "OutputFile.h"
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
    "never replaced. Prints the name of every file written.\n"
    "With --dir every measurement file of IN_DIR goes into OUT_DIR (created when\n"
    "missing): NAME.EXT becomes NAME.edf; where two inputs would both become\n"
    "NAME.edf (a.VMR and a.csv), or one could become the other's continuation\n"
    "(m.VMR and m-2.VMR: m-2.edf), each of them becomes NAME.EXT.edf instead\n"
    "(m.VMR.edf, continued in m.VMR-2.edf, and m-2.VMR.edf).\n";

// Every file written (more than one when a restart goes back in time) is
// named on standard output.
bool writeEdf(FileSystem& files, const MeasurementRecord& rec, bool smoothed, int, const std::u16string& out,
              std::u16string* failedPath, std::string* error) {
    const auto result = writeMeasurementEdf(rec, files, out, EdfSettings{smoothed});
    if (!result.ok) {
        *failedPath = result.failedPath;
        *error = result.error.empty() ? writeFailureText(result.cause) : result.error;
        return false;
    }
    for (const auto& path : result.written) std::printf("%s\n", pathToNative(path).c_str());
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
    const std::u16string a = pathFromNative(positional[0]), b = pathFromNative(positional[1]);
    if (dir) {
        return convertFolder(services, a, b, average, u".edf", writeEdf, OutputFiles::WithContinuations);
    }
    if (measurementKindOf(a) == MeasurementKind::None) return usageError({}, notMeasurementName(positional[0]));
    return convertFile(services, a, b, average, writeEdf);
}

const Registrar registrar({"edf", "edf FILE OUT.edf | --dir IN_DIR OUT_DIR [--average N]   export as EDF+", runEdf,
                           kUsage});

}  // namespace
}  // namespace vx31::tool
