// nirs-vx31-tool info FILE: the header and counts of a measurement as JSON.

#include <cstdio>

#include "Command.h"
#include "Json.h"
#include "LoadFile.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool info FILE\n"
    "  FILE   a measurement (extension vmr, VMR, csv or CSV); its header and counts are printed as JSON\n";

int runInfo(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return usageError(kUsage);
    const std::u16string path = pathFromNative(args[0]);
    const MeasurementKind kind = measurementKindOf(path);
    if (kind == MeasurementKind::None) return usageError(kUsage, notMeasurementName(args[0]));
    ConsoleServices services;
    MeasurementRecord rec;
    if (!loadOrReport(rec, services, path)) return kExitFile;
    long anchors = 0, restarts = 0, breaks = 0;
    for (int32_t i = 0; i < rec.sampleCount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (rec.sampleTime[k] >= 0) {
            ++anchors;
            if (i > 0) ++restarts;
        }
        if (!(rec.rawOxHb[k] >= 0.0f)) ++breaks;
    }
    std::printf("{\n");
    std::printf("  \"file\": %s,\n", jsonString(args[0]).c_str());
    std::printf("  \"kind\": \"%s\",\n", kind == MeasurementKind::Binary ? "binary" : "csv");
    const std::pair<const char*, int32_t> fields[] = {
        {"startYear", rec.startYear}, {"startMonth", rec.startMonth},   {"startDay", rec.startDay},
        {"startHour", rec.startHour}, {"startMinute", rec.startMinute}, {"startSecond", rec.startSecond},
        {"endHour", rec.endHour},     {"endMinute", rec.endMinute},     {"endSecond", rec.endSecond}};
    for (const auto& [name, value] : fields) std::printf("  \"%s\": %d,\n", name, static_cast<int>(value));
    std::printf("  \"deviceId\": %s,\n", jsonString(toUtf8(rec.deviceId)).c_str());
    std::printf("  \"sampleCount\": %d,\n", static_cast<int>(rec.sampleCount));
    std::printf("  \"durationHalfSeconds\": %d,\n", static_cast<int>(rec.durationHalfSeconds));
    std::printf("  \"anchors\": %ld,\n", anchors);
    std::printf("  \"restarts\": %ld,\n", restarts);
    std::printf("  \"breakSamples\": %ld\n", breaks);
    std::printf("}\n");
    return kExitOk;
}

const Registrar registrar({"info", "info FILE                       header and counts of a measurement as JSON",
                           runInfo, kUsage});

}  // namespace
}  // namespace vx31::tool
