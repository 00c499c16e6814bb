// nirs-vx31-tool markers FILE: the markers kept beside a measurement in
// FILE.events.tsv, listed, added to, removed from or imported into. The
// measurement file is only read.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Command.h"
#include "CommandLine.h"
#include "Json.h"
#include "LoadFile.h"
#include "analysis/Statistics.h"
#include "markers/MarkerFile.h"
#include "markers/MarkerMerge.h"
#include "markers/MarkerStore.h"
#include "markers/PhaseStatistics.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "usecases/MarkerImport.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool markers FILE [--json]\n"
    "       nirs-vx31-tool markers FILE --add ONSET LABEL [--duration S] [--exclude] [--note TEXT] [--json]\n"
    "       nirs-vx31-tool markers FILE --remove INDEX [--json]\n"
    "       nirs-vx31-tool markers FILE --import X [--json]\n"
    "The markers of the measurement FILE, kept beside it in FILE.events.tsv (onset, duration, trial_type,\n"
    "time_of_day, exclude, note; tab-separated, UTF-8), printed as that file reads or with --json as JSON.\n"
    "  --add ONSET LABEL  a marker at ONSET: elapsed seconds from the first sample (600, 600.5) or a time\n"
    "                     of day hh:mm:ss, the first such time from the start on (hours past 24, 26:10:00,\n"
    "                     for the following days); LABEL its name (UTF-8)\n"
    "  --duration S       an interval of S seconds from ONSET instead of a point (default 0)\n"
    "  --exclude          an artefact: the interval is left out of the statistics\n"
    "  --note TEXT        a note (UTF-8)\n"
    "  --remove INDEX     removes the INDEX-th marker as listed, counting from 1\n"
    "  --import X         adds the markers of X: an EDF+ file's annotations (the export of FILE, perhaps\n"
    "                     edited in EDFbrowser; its start date and time placed on FILE's clock; the\n"
    "                     annotations the export writes for stretches without data, pauses and restarts\n"
    "                     left out; \"BAD\" at the start makes an excluded marker, \"label: note\" a note) or\n"
    "                     another events file; one with the same onset, duration and label as a marker\n"
    "                     already listed is skipped. A marker outside FILE's recording refuses the import.\n"
    "  --json             JSON instead of the tab-separated table\n"
    "A change replaces FILE.events.tsv atomically and keeps the version before as FILE.events.tsv~; the\n"
    "list after it is printed. A malformed FILE.events.tsv is named with its line and never changed.\n";

struct MarkersOptions {
    std::string file;
    std::vector<std::string> add;  // ONSET LABEL
    std::optional<int64_t> durationHalfSeconds;
    bool exclude = false;
    std::optional<std::string> note;
    std::optional<long long> remove;
    std::optional<std::string> import;
    bool json = false;
};

bool isUtf8(const std::string& text) { return toUtf8(fromUtf8(text)) == text; }

// ONSET as elapsed half seconds: seconds, or a time of day at or after the
// start (hours past 24 reach the following days).
std::optional<int64_t> onsetOf(const std::string& text, int64_t startHalfSeconds) {
    if (text.find(':') == std::string::npos) return parseHalfSeconds(text);
    auto clock = parseClock(text);
    if (!clock) return std::nullopt;
    constexpr int64_t kDay = 2 * 86400;
    while (*clock < startHalfSeconds) *clock += kDay;
    return *clock - startHalfSeconds;
}

Json markersJson(const std::string& file, const std::vector<Marker>& markers, int64_t start) {
    Json j;
    setFileName(j, file);
    Json list = Json::array();
    int index = 0;
    for (const Marker& m : markers) {
        Json e;
        e["index"] = ++index;
        e["onset"] = decimal(0.5 * static_cast<double>(m.onsetHalfSeconds));
        e["duration"] = decimal(0.5 * static_cast<double>(m.durationHalfSeconds));
        e["label"] = toUtf8(fromUtf8(m.label));
        e["timeOfDay"] = clockText(start + m.onsetHalfSeconds);
        e["exclude"] = m.exclude;
        e["note"] = toUtf8(fromUtf8(m.note));
        list.push_back(e);
    }
    j["markers"] = list;
    return j;
}

int print(const MarkersOptions& o, const std::vector<Marker>& markers, int64_t start) {
    if (o.json) return printJson(markersJson(o.file, markers, start)) ? kExitOk : kExitFile;
    const std::string text = formatMarkerFile(markers, start);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
}

// The change asked for, or a usage problem.
std::optional<std::string> change(const MarkersOptions& o, std::vector<Marker>& markers, int64_t start,
                                  int64_t endHalfSeconds) {
    if (o.remove) {
        if (*o.remove < 1 || *o.remove > static_cast<long long>(markers.size()))
            return "--remove must be 1.." + std::to_string(markers.size()) + " for this file (" +
                   std::to_string(markers.size()) + " markers), not '" + std::to_string(*o.remove) + "'";
        markers.erase(markers.begin() + (*o.remove - 1));
        return std::nullopt;
    }
    Marker m;
    const auto onset = onsetOf(o.add[0], start);
    if (!onset) return "--add ONSET must be seconds of 0 or more or a time of day hh:mm:ss, not '" + o.add[0] + "'";
    m.onsetHalfSeconds = *onset;
    m.durationHalfSeconds = o.durationHalfSeconds.value_or(0);
    const std::string recorded = " (the recording lasts " + halfSecondsText(endHalfSeconds) + " s, to " +
                                 clockText(start + endHalfSeconds) + ")";
    if (m.onsetHalfSeconds > endHalfSeconds)
        return "--add ONSET " + o.add[0] + " lies after the end of the recording" + recorded;
    if (m.onsetHalfSeconds + m.durationHalfSeconds > endHalfSeconds)
        return "--duration reaches past the end of the recording" + recorded;
    m.label = o.add[1];
    if (m.label.empty() || !isUtf8(m.label)) return "--add LABEL must be UTF-8 text that is not empty";
    m.exclude = o.exclude;
    m.note = o.note.value_or("");
    if (!isUtf8(m.note)) return "--note must be UTF-8 text";
    markers.push_back(std::move(m));
    sortMarkers(markers);
    return std::nullopt;
}

// A file to import is read whole; the longest EDF+ export (14 days) takes
// about 30 MB.
constexpr size_t kMaxImportBytes = size_t{512} << 20;

std::string markerLine(const Marker& m) {
    return halfSecondsText(m.onsetHalfSeconds) + " s" +
           (m.durationHalfSeconds > 0 ? " to " + halfSecondsText(m.onsetHalfSeconds + m.durationHalfSeconds) + " s"
                                      : std::string()) +
           " '" + oneLine(m.label) + "'";
}

// --import X: the markers X holds, or why nothing is imported (reported
// here; the exit status then).
std::variant<MarkerImport, int> readImport(ConsoleServices& services, const std::string& name,
                                           const MeasurementRecord& record, int64_t end) {
    const auto bytes = services.readFile(pathFromNative(name), kMaxImportBytes);
    if (!bytes) {
        reportFileError(pathFromNative(name), "cannot be read; the markers were not changed");
        return kExitFile;
    }
    MarkerImport in = readMarkerImport(*bytes, record, end);
    if (!in.ok()) {
        reportFileError(pathFromNative(name), oneLine(in.error) + "; the markers were not changed");
        return kExitFile;
    }
    if (!in.outside.empty()) {
        std::fprintf(stderr,
                     "nirs-vx31-tool: %s: %zu of its markers lie outside the recording (0 to %s s, to %s); nothing "
                     "was imported:\n",
                     oneLine(name).c_str(), in.outside.size(), halfSecondsText(end).c_str(),
                     clockText(measurementStartHalfSeconds(record) + end).c_str());
        constexpr size_t kShown = 10;
        for (size_t k = 0; k < in.outside.size() && k < kShown; ++k)
            std::fprintf(stderr, "  %s\n", markerLine(in.outside[k]).c_str());
        if (in.outside.size() > kShown) std::fprintf(stderr, "  ...\n");
        return kExitFile;
    }
    return in;
}

int runMarkers(const MarkersOptions& o) {
    const bool adding = !o.add.empty();
    if ((adding || o.remove) && o.import)
        return usageError("markers", "--import cannot be given together with --add or --remove");
    if (adding && o.remove) return usageError("markers", "--add and --remove cannot be given together");
    if (!adding && (o.durationHalfSeconds || o.exclude || o.note))
        return usageError("markers", "--duration, --exclude and --note belong to --add");

    const std::u16string path = pathFromNative(o.file);
    ConsoleServices services;
    MeasurementRecord record;
    if (!loadOrReport(record, services, path, LoadPurpose::ReadOnly)) return kExitFile;
    const int64_t start = measurementStartHalfSeconds(record);

    MarkerLoad load = loadMarkers(services, path);
    if (!load.ok()) {
        std::fprintf(stderr, "nirs-vx31-tool: %s%s\n", oneLine(load.problem).c_str(),
                     adding || o.remove || o.import ? "; the markers were not changed" : "");
        return kExitFile;
    }
    if (!load.note.empty()) std::fprintf(stderr, "nirs-vx31-tool: %s\n", oneLine(load.note).c_str());
    std::vector<Marker> markers = std::move(load.markers);
    sortMarkers(markers);
    if (!adding && !o.remove && !o.import) return print(o, markers, start);

    // The latest time recorded, which after a restart that set the clock
    // back need not be the last sample's.
    const int64_t end = recordingEndHalfSeconds(RecordingClock(record));
    if (o.import) {
        auto read = readImport(services, *o.import, record, end);
        if (const int* status = std::get_if<int>(&read)) return *status;
        const MarkerImport& in = std::get<MarkerImport>(read);
        MarkerMerge merge = mergeMarkers(std::move(markers), in.markers);
        std::fprintf(stderr, "nirs-vx31-tool: %s: %d markers imported, %d already listed", oneLine(*o.import).c_str(),
                     merge.added, merge.duplicates);
        if (in.fromEdf) std::fprintf(stderr, ", %d annotations of the export's own left out", in.ownSkipped);
        std::fprintf(stderr, "\n");
        markers = std::move(merge.markers);
        if (merge.added == 0) return print(o, markers, start);
    } else if (const auto problem = change(o, markers, start, end)) {
        return usageError("markers", *problem);
    }
    const FileWriteResult saved = saveMarkers(services, path, markers, start);
    if (!saved.ok()) {
        const std::string reason = saved.error == ELOOP ? "is a symbolic link; markers are never written through one"
                                                        : "not saved: " + saved.reason;
        reportFileError(markerFilePath(path), reason);
        return kExitFile;
    }
    return print(o, markers, start);
}

CommandRun defineMarkers(CLI::App& app) {
    auto o = std::make_shared<MarkersOptions>();
    addMeasurementFile(app, "FILE", o->file);
    addPair(app, "--add", "ONSET LABEL", o->add);
    addChecked(app, "--duration", "a number of seconds of 0 or more", [o](const std::string& text) {
        o->durationHalfSeconds = parseHalfSeconds(text);
        return o->durationHalfSeconds.has_value();
    });
    addFlag(app, "--exclude", o->exclude);
    addText(app, "--note", "TEXT", [o](const std::string& text) { o->note = text; });
    addInteger(app, "--remove", 1, 1000000, [o](long long v) { o->remove = v; });
    addText(app, "--import", "X", [o](const std::string& text) { o->import = text; });
    addFlag(app, "--json", o->json);
    return [o] { return runMarkers(*o); };
}

const Registrar registrar(
    {"markers",
     "markers FILE [--add ONSET LABEL [--duration S] [--exclude] [--note TEXT] | --remove INDEX | --import X] "
     "[--json]   the markers beside a measurement",
     defineMarkers, kUsage});

}  // namespace
}  // namespace vx31::tool
