// nirs-vx31-tool dump FILE [--average N]: every sample as text, for diffing.

#include <cstdio>

#include "Command.h"
#include "LoadFile.h"
#include "data/MovingAverage.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool dump FILE [--average N]\n"
    "  FILE          a measurement (extension vmr, VMR, csv or CSV)\n"
    "  --average N   moving-average half-width in samples, 1..30 (default 1)\n"
    "prints a header line and per sample: index, anchor time of day in seconds (-1 none), raw rSO2 oxHb dxHb\n"
    "toHb, smoothed rSO2 oxHb dxHb toHb, tab-separated\n";

int runDump(const std::vector<std::string>& args) {
    std::string file;
    int average = 1;
    for (size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--average") {
            if (k + 1 >= args.size() || !parseAverageLength(args[k + 1], &average))
                return usageError(kUsage, "--average must be 1..30");
            ++k;
        } else if (file.empty() && !args[k].empty() && args[k][0] != '-') {
            file = args[k];
        } else {
            return usageError(kUsage, "unexpected argument " + args[k]);
        }
    }
    const std::u16string path = pathFromNative(file);
    if (file.empty()) return usageError(kUsage);
    if (measurementKindOf(path) == MeasurementKind::None) return usageError(kUsage, notMeasurementName(file));
    ConsoleServices services;
    MeasurementRecord rec;
    if (!loadOrReport(rec, services, path)) return kExitFile;
    applyMovingAverage(rec, average);

    std::printf(
        "# startYear=%d startMonth=%d startDay=%d startHour=%d startMinute=%d startSecond=%d endHour=%d "
        "endMinute=%d endSecond=%d deviceId=%s sampleCount=%d durationHalfSeconds=%d\n",
        rec.startYear, rec.startMonth, rec.startDay, rec.startHour, rec.startMinute, rec.startSecond, rec.endHour,
        rec.endMinute, rec.endSecond, toUtf8(rec.deviceId).c_str(), rec.sampleCount, rec.durationHalfSeconds);
    for (int32_t i = 0; i < rec.sampleCount; ++i) {
        const auto k = static_cast<size_t>(i);
        std::printf("%d\t%d\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\n", i, rec.sampleTime[k],
                    static_cast<double>(rec.rawRso2[k]), static_cast<double>(rec.rawOxHb[k]),
                    static_cast<double>(rec.rawDxHb[k]), static_cast<double>(rec.rawToHb[k]),
                    static_cast<double>(rec.smoothRso2[k]), static_cast<double>(rec.smoothOxHb[k]),
                    static_cast<double>(rec.smoothDxHb[k]), static_cast<double>(rec.smoothToHb[k]));
    }
    return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
}

const Registrar registrar({"dump", "dump FILE [--average N]         every sample, raw and smoothed, tab-separated",
                           runDump, kUsage});

}  // namespace
}  // namespace vx31::tool
