// SPDX-License-Identifier: Apache-2.0
#pragma once
// The statistics of every recording in a folder as one table, a row per
// recording (and with phases, a row per recording and phase), for pandas,
// R and spreadsheets: UTF-8, one header line, comma- or tab-separated.
//
// Columns: file (the path relative to the folder), device_id, start (ISO
// 8601 date and time of the first sample), duration_s and samples (of the
// row's stretch), rso2_valid_percent, baseline, rso2_min, rso2_mean,
// rso2_max, threshold, below_threshold_s, below_threshold_area_pct_s,
// below_threshold_area_pct_min, below_threshold_events, drop_level,
// below_drop_s, below_drop_area_pct_s, below_drop_area_pct_min,
// below_drop_events, oxhb_mean, dxhb_mean, tohb_mean, with phases phase,
// phase_start_s and phase_end_s (elapsed; all three empty on the row of the
// whole recording), warning (empty but for a file that ends early, on every
// row of it: "incomplete: 310 samples of 1798 half-seconds"; its figures are
// those of the samples it holds), and error; and last, only for a folder with a name
// that is no UTF-8, file_bytes: that name's bytes as decimal numbers
// ("97 130 160"; empty for the other rows), since the file cell, like every
// cell, is valid UTF-8 with U+FFFD for the bad bytes. The figures are those of
// `nirs-vx31-tool stats FILE` with the same settings; what cannot be
// computed is an empty cell, as in its JSON null. A recording that cannot be
// read is a row with its file and its error, never left out; so is a folder
// that cannot be listed ("sub/", or "./" for the folder itself).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisSettings.h"
#include "analysis/Statistics.h"

namespace vx31 {

class FileSystem;

struct CohortSettings {
    // The smoothing, levels, baseline, minimum event and bridge (`excluded`
    // is taken from each recording's markers). With a baseline marker each
    // recording's baseline is the 300 s before its own first marker of that
    // label; a recording without one is a failed row, never one with another
    // baseline.
    AnalysisSettings analysis;
    bool phases = false;
    bool recursive = false;  // the measurements of the subfolders as well
    int jobs = 1;            // worker threads, at least 1
    char separator = ',';
};

struct CohortFailure {
    std::u16string file;  // relative to the folder; a folder's ends in "/" ("./" for the folder itself)
    std::string error;
};

// The measurement files of `folder` as paths relative to it, sorted; with
// `recursive`, those of its subfolders too (never through a link to a
// folder, which could lead back up). `skipped` counts the other entries;
// a measurement's markers file is part of it, not skipped. A folder that
// cannot be listed (no permission, an I/O error on a card) is in
// `unlisted` with the system's reason: its recordings would otherwise be
// missing from the table without a word.
std::vector<std::u16string> listMeasurementFiles(FileSystem& files, const std::u16string& folder, bool recursive,
                                                 int* skipped, std::vector<CohortFailure>* unlisted = nullptr);

struct CohortResult {
    std::string folderProblem;  // set when the folder is none: nothing else is
    std::vector<uint8_t> table;
    int converted = 0, skipped = 0, failed = 0;
    std::vector<CohortFailure> failures;  // in the table's order
    bool cancelled = false;               // the progress asked to stop: no table
};

// Told on the calling thread as recordings are done (done of total); false
// stops the run: the workers finish the recording they read and no table is
// made.
using CohortProgress = std::function<bool(size_t done, size_t total)>;

// The settings a table was made with, beside it: "key,value" and a line per
// setting (analysisSettingsEntries), with the table's separator. A reader of
// the table can tell the levels and the smoothing its figures mean without
// new columns in the table itself.
std::string cohortSettingsTable(const CohortSettings& settings);
// Where they are written: NAME.settings.csv beside NAME.csv (.tsv and any
// letter case kept), NAME.settings.csv beside a table named otherwise.
std::u16string cohortSettingsPath(const std::u16string& tablePath);

// The table of `folder`. `files` is used by several threads at once (the
// native file systems hold no state). The bytes do not depend on `jobs`.
CohortResult cohortTable(FileSystem& files, const std::u16string& folder, const CohortSettings& settings,
                         const CohortProgress& progress = {});

}  // namespace vx31
