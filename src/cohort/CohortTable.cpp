// SPDX-License-Identifier: Apache-2.0
#include "cohort/CohortTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "cohort/Delimited.h"
#include "cohort/RecordingRead.h"
#include "cohort/RecordingStatistics.h"
#include "data/Completeness.h"
#include "data/MeasurementHeader.h"
#include "data/Smoothing.h"
#include "interchange/EdfPlan.h"
#include "markers/MarkerStore.h"
#include "markers/Phases.h"
#include "platform/SystemError.h"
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
              std::vector<std::u16string>& out, int* skipped, std::vector<CohortFailure>& unlisted) {
    const FolderListing listing = files.listFolder(folder);
    if (!listing.ok())
        unlisted.push_back({(relative.empty() ? u"." : relative) + u"/",
                            "the folder cannot be listed: " + systemErrorText(listing.error)});
    for (const DirEntry& e : listing.entries) {
        const std::u16string rel = relative.empty() ? e.name : joinPath(relative, e.name);
        if (e.isDirectory) {
            if (recursive && !e.isSymbolicLink)
                listInto(files, joinPath(folder, e.name), rel, recursive, out, skipped, unlisted);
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
    std::string warning;  // the same on every row of the recording
    // The file_bytes cell, when the table has that column.
    std::optional<std::string> fileBytes;
};

// A relative path's bytes as the file system holds them, as decimal numbers
// ("97 130 160"), when they are no valid UTF-8 (the file cell then shows
// U+FFFD for the bad bytes); empty otherwise. The JSON's "fileBytes" alike:
// the file can still be found.
std::string fileBytesCell(const std::u16string& relative) {
    const std::string raw = toUtf8(relative);
    if (validUtf8(raw) == raw) return {};
    std::string cell;
    for (const char c : raw) {
        if (!cell.empty()) cell += ' ';
        cell += std::to_string(static_cast<unsigned char>(c));
    }
    return cell;
}

// One row: the recording's head, the figures of `s`, the phase cells
// (empty for the whole recording), its warning and no error.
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
    c.push_back(head.warning);
    c.emplace_back();  // error
    if (head.fileBytes) c.push_back(*head.fileBytes);
    appendRow(out, c, sep);
}

// The row of a recording that could not be read: its file and the error.
void appendFailure(std::string& out, const std::u16string& file, const std::string& error, const CohortSettings& set,
                   bool bytesColumn) {
    std::vector<std::string> c(std::size(kColumns) + (set.phases ? std::size(kPhaseColumns) : 0) + 2);
    c.front() = toUtf8(file);
    c.back() = error;
    if (bytesColumn) c.push_back(fileBytesCell(file));
    appendRow(out, c, set.separator);
}

// The rows of one recording into `out`; false with `error` when it cannot
// be read or its markers are malformed.
bool recordingRows(FileSystem& files, MeasurementRecord& record, const std::u16string& folder,
                   const std::u16string& relative, const CohortSettings& set, bool bytesColumn, std::string& out,
                   std::string* error) {
    const std::u16string path = joinPath(folder, relative);
    *error = readRecording(record, files, path);
    if (!error->empty()) return false;
    const MarkerLoad markers = loadMarkers(files, path);
    if (!markers.ok()) {
        *error = markers.problem;
        return false;
    }
    RecordingSettings settings = recordingSettings(set.analysis, markers.markers);
    if (!settings.ok()) {
        *error = settings.problem;
        return false;
    }
    StatisticsSettings statistics = std::move(settings.statistics);
    applySmoothing(record, statistics.smoothing);
    const RecordingStatistics r = recordingStatistics(record, markers.markers, std::move(statistics),
                                                      SampleInterval{0, record.sampleCount}, set.phases);
    RowHead head{toUtf8(relative), toUtf8(record.deviceId), {}, completenessWarning(record.completeness), {}};
    if (bytesColumn) head.fileBytes = fileBytesCell(relative);
    if (const auto days = headerDateDays(record))
        appendIsoDateTime(head.start, *days, edfMeasurementStart(record), false);
    appendFigures(out, head, r.whole, set, nullptr, set.separator);
    for (const PhaseStatistics& p : r.phases) appendFigures(out, head, p.statistics, set, &p, set.separator);
    return true;
}

}  // namespace

std::string cohortSettingsTable(const CohortSettings& settings) {
    std::string out;
    appendRow(out, {"key", "value"}, settings.separator);
    for (const auto& [key, value] : analysisSettingsEntries(settings.analysis))
        appendRow(out, {key, value}, settings.separator);
    return out;
}

std::u16string cohortSettingsPath(const std::u16string& tablePath) {
    const size_t slash = tablePath.find_last_of(u"/\\");
    const size_t dot = tablePath.rfind(u'.');
    if (dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash + 1)) {
        std::u16string extension = tablePath.substr(dot);
        std::u16string lower = extension;
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (lower == u".csv" || lower == u".tsv") return tablePath.substr(0, dot) + u".settings" + extension;
    }
    return tablePath + u".settings.csv";
}

std::vector<std::u16string> listMeasurementFiles(FileSystem& files, const std::u16string& folder, bool recursive,
                                                 int* skipped, std::vector<CohortFailure>* unlisted) {
    std::vector<std::u16string> out;
    std::vector<CohortFailure> notListed;
    int ignored = 0;
    listInto(files, folder, {}, recursive, out, skipped ? skipped : &ignored, notListed);
    std::sort(out.begin(), out.end());
    std::sort(notListed.begin(), notListed.end(),
              [](const CohortFailure& a, const CohortFailure& b) { return a.file < b.file; });
    if (unlisted) *unlisted = std::move(notListed);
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
    std::vector<CohortFailure> unlisted;
    const std::vector<std::u16string> names =
        listMeasurementFiles(files, folder, settings.recursive, &result.skipped, &unlisted);
    // A column of the raw bytes only for a folder with a name that is no
    // UTF-8: the tables of every other folder keep their columns.
    bool bytesColumn = false;
    for (const auto& name : names) bytesColumn = bytesColumn || !fileBytesCell(name).empty();
    for (const auto& f : unlisted) bytesColumn = bytesColumn || !fileBytesCell(f.file).empty();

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
            // An exception must not leave a worker: it would end the program.
            // One recording too large for the memory left is its own failed
            // row, as an unreadable file is.
            try {
                slot.ok = recordingRows(files, record, folder, names[k], settings, bytesColumn, slot.rows, &slot.error);
            } catch (const std::bad_alloc&) {
                slot.ok = false, slot.rows.clear(), slot.error = "not enough memory to read it";
            } catch (const std::system_error& e) {
                slot.ok = false, slot.rows.clear(), slot.error = "the system refused: " + e.code().message();
            }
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
    // A thread the system refuses (a limit on processes, little memory)
    // leaves the recordings to the workers made; with none, the calling
    // thread reads them all.
    const auto startWorker = [&] {
        try {
            threads.emplace_back(work);
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    };
    for (size_t w = 1; w < workers; ++w)
        if (!startWorker()) break;
    if (!progress) {
        work();
    } else if (!startWorker() && threads.empty()) {
        // No thread to read while this one reports: it reads, telling
        // only the end.
        work();
        progress(done, names.size());
    } else {
        // The calling thread reports (a worker was started for it above); a
        // worker of its own would leave the progress waiting for a whole
        // recording.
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
    header.emplace_back("warning");
    header.emplace_back("error");
    if (bytesColumn) header.emplace_back("file_bytes");
    appendRow(text, header, settings.separator);
    // The folders that could not be listed first: what the table lacks.
    for (const CohortFailure& f : unlisted) {
        appendFailure(text, f.file, f.error, settings, bytesColumn);
        result.failures.push_back(f);
        ++result.failed;
    }
    for (size_t k = 0; k < names.size(); ++k) {
        if (slots[k].ok) {
            text += slots[k].rows;
            ++result.converted;
        } else {
            appendFailure(text, names[k], slots[k].error, settings, bytesColumn);
            result.failures.push_back({names[k], slots[k].error});
            ++result.failed;
        }
    }
    result.table.assign(text.begin(), text.end());
    return result;
}

}  // namespace vx31
