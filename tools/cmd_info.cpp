// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool info FILE: the header and counts of a measurement as JSON.

#include <cstdio>

#include "Command.h"
#include "CommandLine.h"
#include "Json.h"
#include "LoadFile.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

// Prints the header fields and a few counts of one measurement as a JSON object. The closure from
// defineInfo loads the record, and infoJson then makes one pass over the samples for the counts
// before it fills the object; it prints nothing itself, so output and exit status stay with the
// closure.
constexpr const char* kUsage =
    "usage: nirs-vx31-tool info FILE\n"
    "  FILE   a measurement (extension vmr, VMR, csv or CSV); its header and counts are printed as JSON\n"
    "\"file\" is FILE as UTF-8, each byte that is not UTF-8 written as U+FFFD; when that differs from FILE,\n"
    "\"fileBytes\" lists FILE's bytes. \"complete\" is false for a file that ends early (a card pulled while it was\n"
    "copied): \"incomplete\" then gives the half-seconds its header's start and end times span, the samples read and\n"
    "the bytes past the last whole record. Nothing is created or changed.\n";

Json infoJson(const std::string& file, MeasurementKind kind, const MeasurementRecord& rec) {
    long anchors = 0, restarts = 0, breaks = 0;
    for (int32_t i = 0; i < rec.sampleCount; ++i) {
        const auto k = static_cast<size_t>(i);
        // A negative time means the sample carries no anchor. The one on sample 0 is the
        // recording's start and no restart: anchors on samples 0, 120 and 300 give 3 anchors and 2
        // restarts.
        if (rec.sampleTime[k] >= 0) {
            ++anchors;
            if (i > 0) ++restarts;
        }
        // Written as a negated comparison so that NaN counts as a break too, which a plain "less
        // than zero" would miss. A value of exactly 0 is a measured one.
        if (!(rec.rawOxHb[k] >= 0.0f)) ++breaks;
    }
    Json j;
    setFileName(j, file);
    j["kind"] = kind == MeasurementKind::Binary ? "binary" : "csv";
    const std::pair<const char*, int32_t> fields[] = {
        {"startYear", rec.startYear}, {"startMonth", rec.startMonth},   {"startDay", rec.startDay},
        {"startHour", rec.startHour}, {"startMinute", rec.startMinute}, {"startSecond", rec.startSecond},
        {"endHour", rec.endHour},     {"endMinute", rec.endMinute},     {"endSecond", rec.endSecond}};
    for (const auto& [name, value] : fields) j[name] = value;
    j["deviceId"] = toUtf8(rec.deviceId);
    j["sampleCount"] = rec.sampleCount;
    j["durationHalfSeconds"] = rec.durationHalfSeconds;
    j["anchors"] = anchors;
    j["restarts"] = restarts;
    j["breakSamples"] = breaks;
    setCompleteness(j, rec.completeness);
    return j;
}

CommandRun defineInfo(CLI::App& app) {
    auto file = std::make_shared<std::string>();
    addMeasurementFile(app, "FILE", *file);
    return [file] {
        const std::u16string path = pathFromNative(*file);
        ConsoleServices services;
        MeasurementRecord rec;
        if (!loadOrReport(rec, services, path, LoadPurpose::ReadOnly)) return kExitFile;
        // The kind is judged from the path alone, not from what was loaded. Output that cannot be
        // written ends with the same status as a file that cannot be read.
        return printJson(infoJson(*file, measurementKindOf(path), rec)) ? kExitOk : kExitFile;
    };
}

const Registrar registrar({"info", "info FILE                       header and counts of a measurement as JSON",
                           defineInfo, kUsage});

}  // namespace
}  // namespace vx31::tool
