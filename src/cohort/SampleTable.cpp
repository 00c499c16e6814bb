// SPDX-License-Identifier: Apache-2.0
#include "cohort/SampleTable.h"

#include "analysis/Statistics.h"
#include "cohort/Delimited.h"
#include "cohort/RecordingRead.h"
#include "interchange/EdfPlan.h"
#include "markers/MarkerStore.h"
#include "markers/Phases.h"

namespace vx31 {
namespace {

// The event cell of every sample: the labels of the markers covering it.
std::vector<std::string> eventCells(const std::vector<Marker>& markers, const RecordingClock& clock, char separator) {
    // One text per sample, still unquoted; an empty one means that no label has been added.
    std::vector<std::string> labels(static_cast<size_t>(clock.sampleCount()));
    auto name = [&](int32_t i, const Marker& m) {
        std::string& cell = labels[static_cast<size_t>(i)];
        // Labels are joined in the order of `markers`: "rest" and then "task" give "rest; task".
        if (!cell.empty()) cell += "; ";
        cell += m.label;
    };
    for (const Marker& m : markers) {
        // A marker without length spans an empty half-open interval, so it needs its own lookup by
        // onset.
        if (m.durationHalfSeconds <= 0) {
            // A point marker names the sample it stands on, in every
            // stretch of the clock that passes its time.
            for (int32_t i : clock.samplesAt(m.onsetHalfSeconds)) name(i, m);
            continue;
        }
        for (const SampleInterval& s :
             clock.samplesIn(m.onsetHalfSeconds, m.onsetHalfSeconds + m.durationHalfSeconds).runs)
            for (int32_t i = s.start; i < s.end; ++i) name(i, m);
    }
    std::vector<std::string> out(labels.size());
    // Quoting waits until the labels are joined, so that the whole cell is quoted once: "a,b" and
    // "c" give "a,b; c" inside one pair of quotes.
    for (size_t k = 0; k < labels.size(); ++k)
        if (!labels[k].empty()) appendCell(out[k], labels[k], separator);
    return out;
}

}  // namespace

// Writes the header line, then one row per sample. A missing value leaves its cell empty but its
// separator is still written, so every row has the header's number of columns.
std::string sampleTable(const MeasurementRecord& record, const std::vector<Marker>& markers, Smoothing smoothing,
                        char separator) {
    const char sep = separator;
    const RecordingClock clock(record);
    const std::vector<int64_t> elapsed = clock.elapsedOfSamples();
    const auto n = static_cast<int32_t>(elapsed.size());
    // The statistics' excluded samples, by the same rule.
    std::vector<bool> excluded(static_cast<size_t>(n), false);
    // Flags per sample make the test in the row loop a single lookup, and overlapping markers
    // simply set the same flag again.
    for (const SampleInterval& s : excludedSamples(markers, clock))
        for (int32_t i = s.start; i < s.end; ++i) excluded[static_cast<size_t>(i)] = true;
    // Decides both the header's last column and the cell in each row, which must agree.
    const bool withEvents = !markers.empty();
    const std::vector<std::string> events = withEvents ? eventCells(markers, clock, sep) : std::vector<std::string>{};
    const std::optional<int64_t> days = headerDateDays(record);
    const int64_t start = edfMeasurementStart(record);

    const ChannelArrays values = valuesOf(record, smoothing);
    const float *rso2 = values.rso2, *ox = values.oxHb, *dx = values.dxHb, *to = values.toHb;
    std::string out;
    // 64 bytes a row is only an estimate to save reallocations; a longer table still grows.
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
        // Both terms are half seconds: a start of 72000 (10:00:00) and e = 1 print as 10:00:00.5.
        if (days) appendIsoDateTime(out, *days, start + e, true);
        out += sep;
        appendHalfSecondsCell(out, e);
        // What the statistics count as data, an infinite value included.
        const bool data = record.rawOxHb[k] >= 0.0f && !excluded[k];
        out += sep;
        // `data` is false for a break sample, which the binary reader stores as -1 in every
        // channel, and for NaN, which fails the comparison; a raw oxHb of 0 passes.
        if (data && hasRso2Data(record, i) && finiteValue(rso2[k])) appendSampleValue(out, rso2[k]);
        out += sep;
        // The raw value is tested as well as the selected one, so smoothing cannot put a figure
        // where the sample itself has none.
        if (data && finiteValue(record.rawOxHb[k]) && finiteValue(ox[k])) appendSampleValue(out, ox[k]);
        out += sep;
        if (data && finiteValue(record.rawDxHb[k]) && finiteValue(dx[k])) appendSampleValue(out, dx[k]);
        out += sep;
        // The binary reader stores a toHb of 0 when either part is not above 0. With oxHb 30 and
        // dxHb 0 the cell stays empty, so that this 0 does not pull down a mean.
        if (data && record.rawOxHb[k] > 0.0f && record.rawDxHb[k] > 0.0f && finiteValue(to[k]))
            appendSampleValue(out, to[k]);
        if (withEvents) out += sep, out += events[k];
        out += '\n';
    }
    return out;
}

// `error` must point to a string: it is overwritten at once, and empty on success.
std::string sampleTableOfFile(FileSystem& files, MeasurementRecord& record, const std::u16string& path,
                              Smoothing smoothing, char separator, std::string* error) {
    *error = readRecording(record, files, path);
    if (!error->empty()) return {};
    const MarkerLoad markers = loadMarkers(files, path);
    if (!markers.ok()) {
        *error = markers.problem;
        // Unreadable markers give no table even though the recording was read, as its excluded
        // samples would be unknown.
        return {};
    }
    // Has to run before sampleTable, which selects the smoothed arrays but does not compute them.
    applySmoothing(record, smoothing);
    return sampleTable(record, markers.markers, smoothing, separator);
}

}  // namespace vx31
