#include "cohort/CohortTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cohort/Delimited.h"
#include "cohort/RecordingRead.h"
#include "cohort/RecordingStatistics.h"
#include "data/MeasurementHeader.h"
#include "data/MovingAverage.h"
#include "interchange/EdfPlan.h"
#include "markers/MarkerStore.h"
#include "markers/Phases.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

constexpr const char* kColumns[] = {"file",
                                    "device_id",
                                    "start",
                                    "duration_s",
                                    "samples",
                                    "rso2_valid_percent",
                                    "baseline",
                                    "rso2_min",
                                    "rso2_mean",
                                    "rso2_max",
                                    "threshold",
                                    "below_threshold_s",
                                    "below_threshold_area_pct_s",
                                    "below_threshold_area_pct_min",
                                    "below_threshold_events",
                                    "drop_level",
                                    "below_drop_s",
                                    "below_drop_area_pct_s",
                                    "below_drop_area_pct_min",
                                    "below_drop_events",
                                    "oxhb_mean",
                                    "dxhb_mean",
                                    "tohb_mean"};
constexpr const char* kPhaseColumns[] = {"phase", "phase_start_s", "phase_end_s"};

bool endsWith(const std::u16string& s, std::u16string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void listInto(FileSystem& files, const std::u16string& folder, const std::u16string& relative, bool recursive,
              std::vector<std::u16string>& out, int* skipped) {
    for (const DirEntry& e : files.findFiles(joinPath(folder, u"*"))) {
        if (e.name == u"." || e.name == u"..") continue;
        const std::u16string rel = relative.empty() ? e.name : joinPath(relative, e.name);
        if (e.isDirectory) {
            if (recursive && !e.isSymbolicLink)
                listInto(files, joinPath(folder, e.name), rel, recursive, out, skipped);
            else
                ++*skipped;
        } else if (measurementKindOf(e.name) != MeasurementKind::None) {
            out.push_back(rel);
        } else if (!endsWith(e.name, u".events.tsv") && !endsWith(e.name, u".events.tsv~")) {
            ++*skipped;
        }
    }
}

// The cells of a channel summary: min, mean and max together or none.
bool summaryKnown(const ChannelStatistics& c) {
    return c.valid > 0 && std::isfinite(c.min) && std::isfinite(c.max) && std::isfinite(c.mean);
}

std::string sampleCell(double v) {
    std::string s;
    appendSampleValue(s, static_cast<float>(v));
    return s;
}

std::string meanCell(const ChannelStatistics& c) { return summaryKnown(c) ? decimalCell(c.mean) : std::string(); }

void levelCells(std::vector<std::string>& cells, const LevelStatistics* l) {
    if (!l) {
        cells.insert(cells.end(), 4, std::string());
        return;
    }
    cells.push_back(decimalCell(l->seconds));
    cells.push_back(decimalCell(l->areaPercentSeconds));
    cells.push_back(decimalCell(l->areaPercentMinutes));
    cells.push_back(std::to_string(l->events.size()));
}

void appendRow(std::string& out, const std::vector<std::string>& cells, char sep) {
    for (size_t k = 0; k < cells.size(); ++k) {
        if (k) out += sep;
        appendCell(out, cells[k], sep);
    }
    out += '\n';
}

struct RowHead {
    std::string file, deviceId, start;
};

// One row: the recording's head, the figures of `s`, the phase cells
// (empty for the whole recording) and no error.
void appendFigures(std::string& out, const RowHead& head, const MeasurementStatistics& s, const CohortSettings& set,
                   const PhaseStatistics* phase, char sep) {
    std::vector<std::string> c{head.file, head.deviceId, head.start};
    c.push_back(decimalCell(s.seconds));
    c.push_back(std::to_string(s.counted));
    c.push_back(s.rso2.share ? decimalCell(100.0 * *s.rso2.share) : std::string());
    const bool baseline = s.baseline && std::isfinite(*s.baseline);
    c.push_back(baseline ? decimalCell(*s.baseline) : std::string());
    const bool known = summaryKnown(s.rso2);
    c.push_back(known ? sampleCell(s.rso2.min) : std::string());
    c.push_back(known ? decimalCell(s.rso2.mean) : std::string());
    c.push_back(known ? sampleCell(s.rso2.max) : std::string());
    c.push_back(decimalCell(s.threshold.level));
    levelCells(c, &s.threshold);
    const LevelStatistics* drop = baseline && s.drop && std::isfinite(s.drop->level) ? &*s.drop : nullptr;
    c.push_back(drop ? decimalCell(drop->level) : std::string());
    levelCells(c, drop);
    c.push_back(meanCell(s.oxHb));
    c.push_back(meanCell(s.dxHb));
    c.push_back(meanCell(s.toHb));
    if (set.phases) {
        c.push_back(phase ? phase->phase.name : std::string());
        std::string from, to;
        if (phase)
            appendHalfSecondsCell(from, phase->phase.startHalfSeconds),
                appendHalfSecondsCell(to, phase->phase.endHalfSeconds);
        c.push_back(from);
        c.push_back(to);
    }
    c.emplace_back();  // error
    appendRow(out, c, sep);
}

// The row of a recording that could not be read: its file and the error.
void appendFailure(std::string& out, const std::string& file, const std::string& error, const CohortSettings& set) {
    std::vector<std::string> c(std::size(kColumns) + (set.phases ? std::size(kPhaseColumns) : 0) + 1);
    c.front() = file;
    c.back() = error;
    appendRow(out, c, set.separator);
}

// The rows of one recording into `out`; false with `error` when it cannot
// be read or its markers are malformed.
bool recordingRows(FileSystem& files, MeasurementRecord& record, const std::u16string& folder,
                   const std::u16string& relative, const CohortSettings& set, std::string& out, std::string* error) {
    const std::u16string path = joinPath(folder, relative);
    *error = readRecording(record, files, path);
    if (!error->empty()) return false;
    const MarkerLoad markers = loadMarkers(files, path);
    if (!markers.ok()) {
        *error = markers.problem;
        return false;
    }
    StatisticsSettings statistics = set.statistics;
    if (set.baselineMarker) {
        const auto baseline = baselineBeforeMarker(markers.markers, *set.baselineMarker);
        if (!baseline) {
            *error = "no marker is labelled '" + *set.baselineMarker + "'";
            return false;
        }
        statistics.baselineFromSeconds = 0.5 * static_cast<double>(baseline->fromHalfSeconds);
        statistics.baselineToSeconds = 0.5 * static_cast<double>(baseline->toHalfSeconds);
    }
    // The box's 1 shows the raw values; the statistics name them 0.
    statistics.averageLength = set.average > 1 ? set.average : 0;
    if (set.average > 1) applyMovingAverage(record, set.average);
    const RecordingStatistics r = recordingStatistics(record, markers.markers, std::move(statistics),
                                                      SampleInterval{0, record.sampleCount}, set.phases);
    RowHead head{toUtf8(relative), toUtf8(record.deviceId), {}};
    if (const auto days = headerDateDays(record))
        appendIsoDateTime(head.start, *days, edfMeasurementStart(record), false);
    appendFigures(out, head, r.whole, set, nullptr, set.separator);
    for (const PhaseStatistics& p : r.phases) appendFigures(out, head, p.statistics, set, &p, set.separator);
    return true;
}

}  // namespace

std::vector<std::u16string> listMeasurementFiles(FileSystem& files, const std::u16string& folder, bool recursive,
                                                 int* skipped) {
    std::vector<std::u16string> out;
    int ignored = 0;
    listInto(files, folder, {}, recursive, out, skipped ? skipped : &ignored);
    std::sort(out.begin(), out.end());
    return out;
}

CohortResult cohortTable(FileSystem& files, const std::u16string& folder, const CohortSettings& settings,
                         const CohortProgress& progress) {
    CohortResult result;
    const auto entries = files.findFiles(folder);
    if (entries.empty() || !entries.front().isDirectory) {
        result.folderProblem = "is not a folder";
        return result;
    }
    const std::vector<std::u16string> names = listMeasurementFiles(files, folder, settings.recursive, &result.skipped);

    // Each recording's rows or error in its own slot, joined in the list's
    // order at the end: the table does not depend on which worker was first.
    struct Slot {
        std::string rows, error;
        bool ok = false;
    };
    std::vector<Slot> slots(names.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    size_t done = 0;
    auto work = [&] {
        // One record per worker, kept from one recording to the next.
        MeasurementRecord record;
        record.initialise();
        for (;;) {
            if (stop) return;
            const size_t k = next++;
            if (k >= names.size()) return;
            Slot& slot = slots[k];
            slot.ok = recordingRows(files, record, folder, names[k], settings, slot.rows, &slot.error);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                ++done;
            }
            changed.notify_one();
        }
    };
    const size_t workers =
        std::clamp<size_t>(static_cast<size_t>(std::max(settings.jobs, 1)), 1, std::max<size_t>(names.size(), 1));
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work);
    if (!progress) {
        work();
    } else {
        // The calling thread reports; a worker of its own would leave the
        // progress waiting for a whole recording.
        threads.emplace_back(work);
        std::unique_lock<std::mutex> lock(mutex);
        size_t told = static_cast<size_t>(-1);
        for (;;) {
            changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return done != told; });
            const size_t now = done;
            lock.unlock();
            const bool go = progress(now, names.size());
            lock.lock();
            if (!go) {
                stop = true;
                break;
            }
            told = now;
            if (now == names.size()) break;
        }
    }
    for (std::thread& t : threads) t.join();
    if (stop) {
        result.cancelled = true;
        return result;
    }

    std::string text;
    std::vector<std::string> header(std::begin(kColumns), std::end(kColumns));
    if (settings.phases) header.insert(header.end(), std::begin(kPhaseColumns), std::end(kPhaseColumns));
    header.emplace_back("error");
    appendRow(text, header, settings.separator);
    for (size_t k = 0; k < names.size(); ++k) {
        if (slots[k].ok) {
            text += slots[k].rows;
            ++result.converted;
        } else {
            appendFailure(text, toUtf8(names[k]), slots[k].error, settings);
            result.failures.push_back({names[k], slots[k].error});
            ++result.failed;
        }
    }
    result.table.assign(text.begin(), text.end());
    return result;
}

}  // namespace vx31
