#include "cohort/SampleTable.h"

#include "analysis/Statistics.h"
#include "cohort/Delimited.h"
#include "cohort/RecordingRead.h"
#include "interchange/EdfPlan.h"
#include "markers/MarkerStore.h"

namespace vx31 {
namespace {

// The event cell of every sample: the labels of the markers covering it.
std::vector<std::string> eventCells(const std::vector<Marker>& markers, const std::vector<int64_t>& elapsed,
                                    char separator) {
    std::vector<std::string> labels(elapsed.size());
    for (const Marker& m : markers) {
        const int64_t to = m.onsetHalfSeconds + (m.durationHalfSeconds > 0 ? m.durationHalfSeconds : 1);
        SampleInterval s = samplesBetween(elapsed, m.onsetHalfSeconds, to);
        // A point marker names one sample, the first at or after its onset.
        if (m.durationHalfSeconds <= 0 && s.end > s.start) s.end = s.start + 1;
        for (int32_t i = s.start; i < s.end; ++i) {
            std::string& cell = labels[static_cast<size_t>(i)];
            if (!cell.empty()) cell += "; ";
            cell += m.label;
        }
    }
    std::vector<std::string> out(labels.size());
    for (size_t k = 0; k < labels.size(); ++k)
        if (!labels[k].empty()) appendCell(out[k], labels[k], separator);
    return out;
}

}  // namespace

std::string sampleTable(const MeasurementRecord& record, const std::vector<Marker>& markers, Smoothing smoothing,
                        char separator) {
    const char sep = separator;
    const std::vector<int64_t> elapsed = elapsedOfSamples(record);
    const auto n = static_cast<int32_t>(elapsed.size());
    std::vector<bool> excluded(static_cast<size_t>(n), false);
    for (const Marker& m : markers) {
        if (!m.exclude || m.durationHalfSeconds <= 0) continue;
        const SampleInterval s =
            samplesBetween(elapsed, m.onsetHalfSeconds, m.onsetHalfSeconds + m.durationHalfSeconds);
        for (int32_t i = s.start; i < s.end; ++i) excluded[static_cast<size_t>(i)] = true;
    }
    const bool withEvents = !markers.empty();
    const std::vector<std::string> events = withEvents ? eventCells(markers, elapsed, sep) : std::vector<std::string>{};
    const std::optional<int64_t> days = headerDateDays(record);
    const int64_t start = edfMeasurementStart(record);

    const ChannelArrays values = valuesOf(record, smoothing);
    const float *rso2 = values.rso2, *ox = values.oxHb, *dx = values.dxHb, *to = values.toHb;
    std::string out;
    out.reserve(static_cast<size_t>(n) * 64 + 64);
    for (const char* name : {"time", "elapsed_s", "rso2", "oxhb", "dxhb", "tohb"}) {
        if (out.size()) out += sep;
        out += name;
    }
    if (withEvents) out += sep, out += "event";
    out += '\n';
    for (int32_t i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        const int64_t e = elapsed[k];
        if (days) appendIsoDateTime(out, *days, start + e, true);
        out += sep;
        appendHalfSecondsCell(out, e);
        const bool data = record.rawOxHb[k] >= 0.0f && !excluded[k];
        out += sep;
        if (data && record.rawRso2[k] > 0.01f) appendSampleValue(out, rso2[k]);
        out += sep;
        if (data) appendSampleValue(out, ox[k]);
        out += sep;
        if (data) appendSampleValue(out, dx[k]);
        out += sep;
        if (data && record.rawOxHb[k] > 0.0f && record.rawDxHb[k] > 0.0f) appendSampleValue(out, to[k]);
        if (withEvents) out += sep, out += events[k];
        out += '\n';
    }
    return out;
}

std::string sampleTableOfFile(FileSystem& files, MeasurementRecord& record, const std::u16string& path,
                              Smoothing smoothing, char separator, std::string* error) {
    *error = readRecording(record, files, path);
    if (!error->empty()) return {};
    const MarkerLoad markers = loadMarkers(files, path);
    if (!markers.ok()) {
        *error = markers.problem;
        return {};
    }
    applySmoothing(record, smoothing);
    return sampleTable(record, markers.markers, smoothing, separator);
}

}  // namespace vx31
