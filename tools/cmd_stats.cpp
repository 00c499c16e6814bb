// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool stats FILE [options]: the desaturation statistics of a
// measurement (or of a stretch of its samples) as JSON, or as a table.

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Command.h"
#include "CommandLine.h"
#include "LoadFile.h"
#include "StatsFolder.h"
#include "StatsReport.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/Statistics.h"
#include "cohort/RecordingStatistics.h"
#include "data/Smoothing.h"
#include "markers/MarkerStore.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "usecases/SmoothingWords.h"

namespace vx31::tool {
namespace {

// A number as the help names it ("50", "0.5", "1209600").
std::string shown(double v) {
    // Ten significant digits with sign, point and exponent stay well below 32 characters, so the
    // text is not cut.
    char buf[32];
    // %g drops trailing zeros, so 50.0 becomes "50". The precision of 10 keeps 1209600 in plain
    // digits; the default of 6 would give "1.2096e+06".
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The defaults and ranges are the analysis settings' own.
const StatisticsSettings kDefaults;

// Built at program start from the settings' own values, so the defaults and the limits inserted
// through shown() follow a change there, while limits typed into the text, such as 0..100, must be
// edited by hand. Objects at this level of one source file are initialised in the order they are
// written: kDefaults has to stay above this string and the registrar below it.
const std::string kUsage =
    "usage: nirs-vx31-tool stats FILE [--average N] [--threshold T] [--drop R]\n"
    "                              [--baseline FROM-TO | --baseline-marker LABEL] [--min-event S] [--bridge S]\n"
    "                              [--start I] [--end I] [--phases] [--text]\n" +
    averageOptionHelp(21) + "                     (0 is still taken as 1 in this release)\n" +
    "  --threshold T      absolute rSO2 level in %, 0..100 (default " + shown(kDefaults.thresholdPercent) + ")\n" +
    "  --drop R           drop below the baseline in %, 0..100 (default " + shown(kDefaults.dropPercent) + ")\n" +
    "  --baseline FROM-TO baseline interval in elapsed seconds, 0 <= FROM < TO <= " + shown(kBaselineSecondsRange.hi) +
    " (default " + shown(kDefaults.baselineFromSeconds) + "-" + shown(kDefaults.baselineToSeconds) + ")\n" +
    "  --baseline-marker LABEL\n"
    "                     the baseline is the 300 s before the first marker labelled LABEL (from the start\n"
    "                     when it lies less than 300 s in); a label no marker has is an error\n"
    "  --min-event S      shortest run below a level that counts as an event, seconds 0.." +
    shown(kMinEventSecondsRange.hi) + " (default " + shown(kDefaults.minEventSeconds) + ")\n" +
    "  --bridge S         gaps without rSO2 data of up to S seconds inside a run below a level do not end\n"
    "                     it and add no time or area, seconds 0.." +
    shown(kBridgeSecondsRange.hi) + " (default " + shown(kDefaults.bridgeSeconds) + "; 0 ends a run at every gap)\n" +
    "  --start I, --end I sample indices as in render: samples start .. end - 1 (default all); both must lie\n"
    "                     within the recording\n"
    "  --phases           the rSO2 statistics of each phase as well: the stretches between point markers\n"
    "                     (named by the marker that opens them, \"start\" for the first; every point marker\n"
    "                     opens one, one of no length too, whose shares are null) and each interval marker\n"
    "                     that is not excluded; a phase holds every sample whose elapsed time lies in it\n"
    "  --text             an aligned table for people instead of JSON\n"
    "       nirs-vx31-tool stats --dir IN_DIR OUT.csv [--average N] [--threshold T] [--drop R]\n"
    "                              [--baseline FROM-TO | --baseline-marker LABEL] [--min-event S] [--bridge S]\n"
    "                              [--phases] [--recursive] [--jobs N]\n"
    "  --dir              every measurement file of IN_DIR as one table, a row per recording (with --phases\n"
    "                     also a row per phase; phase, phase_start_s and phase_end_s are empty on the row of\n"
    "                     the whole recording): UTF-8, one header line, comma-separated (tab-separated when\n"
    "                     OUT ends in .tsv). Columns: file (relative to IN_DIR), device_id, start (ISO 8601),\n"
    "                     duration_s, samples, rso2_valid_percent, baseline, rso2_min, rso2_mean, rso2_max,\n"
    "                     threshold, below_threshold_s, below_threshold_area_pct_s,\n"
    "                     below_threshold_area_pct_min, below_threshold_events, drop_level, below_drop_s,\n"
    "                     below_drop_area_pct_s, below_drop_area_pct_min, below_drop_events, oxhb_mean,\n"
    "                     dxhb_mean, tohb_mean, [phase, phase_start_s, phase_end_s,] warning, error. The\n"
    "                     figures are those of stats FILE; a value that cannot be computed is an empty cell.\n"
    "                     warning is empty but for a file that ends early (\"incomplete: 310 samples of 1798\n"
    "                     half-seconds\"), whose figures are those of the samples it holds. A file that\n"
    "                     cannot be read, or has no marker of --baseline-marker's LABEL, is a row with its\n"
    "                     error, and the command then exits with 1. Ends with a line counting the files\n"
    "                     converted, skipped (not measurement files) and failed; progress on standard\n"
    "                     error. Beside OUT, OUT's name with .settings before .csv or .tsv (or\n"
    "                     OUT.settings.csv) holds the settings the table was made with: a key,value line\n"
    "                     each (average, threshold_percent, drop_percent, min_event_s, bridge_s,\n"
    "                     baseline_from_s, baseline_to_s, baseline_marker). Neither file is ever replaced\n"
    "  --recursive        the measurement files of the subfolders as well (not through links to folders)\n"
    "  --jobs N           recordings read at once, 1..256 (default: the processor count); the table is the\n"
    "                     same for every N\n"
    "The JSON tells the settings used, each channel's valid share, and each event's start and end as time\n"
    "of day with tenths and as elapsed seconds. A value that cannot be computed is null together with\n"
    "everything derived from it (no rSO2 data in the baseline interval: the baseline and the whole drop\n"
    "level, with a warning on standard error). \"file\" is FILE as UTF-8 (bytes that are not UTF-8 as\n"
    "U+FFFD), \"fileBytes\" FILE's bytes when they differ. Nothing is created. The samples inside the\n"
    "excluded markers of FILE.events.tsv (see markers) count as samples without data. \"complete\" is false\n"
    "for a file that ends early (a card pulled while it was copied), with \"incomplete\" as info gives it;\n"
    "--text then tells it on a warning line.\n";

// The command line as parsed, filled by the option callbacks and read once parsing is over. With
// --dir, file holds IN_DIR instead of a measurement's name. OUT is accepted without --dir as well,
// and runStats then refuses it.
struct StatsOptions {
    std::string file;
    std::string out;  // with --dir
    bool dir = false, recursive = false;
    // Unset means not given, which lets runStats refuse --jobs without --dir and lets runFolder
    // fall back on the default.
    std::optional<int> jobs;
    AnalysisSettings analysis;
    // Kept as long long as parsed and narrowed only after the check against the recording. Unset
    // leaves that side of the window at the recording's own edge.
    std::optional<long long> start, end;
    bool text = false;
    bool phases = false;
    // The two baseline bounds hold defaults from the start, so their values cannot tell whether
    // --baseline was given. This flag can, and runStats needs it to refuse the option together
    // with --baseline-marker.
    bool baselineGiven = false;
};

// Splits at the first dash, so "0-300" gives 0 and 300. The results are stored only after every
// check has passed: a refused text leaves *from and *to as they were.
bool parseBaseline(const std::string& s, double* from, double* to) {
    const auto dash = s.find('-');
    if (dash == std::string::npos) return false;
    double a = 0, b = 0;
    if (!parseDecimal(s.substr(0, dash), &a) || !parseDecimal(s.substr(dash + 1), &b)) return false;
    // Written as a negated condition so that a value that is not a number fails too, since every
    // comparison with it is false. FROM must be strictly below TO: "300-300" is refused because it
    // would leave an interval of no length.
    if (!(kBaselineSecondsRange.holds(a) && kBaselineSecondsRange.holds(b) && a < b)) return false;
    *from = a;
    *to = b;
    return true;
}

// The window must lie within the recording: beyond it there is nothing to
// measure, and an empty result would look like a measurement without dips.
std::optional<std::string> windowProblem(const StatsOptions& o, int32_t samples) {
    // Handled first because the ranges in the messages below would read "0..-1" for an empty file.
    // Without --start and --end an empty file is no problem here and gets past this function.
    if (samples == 0 && (o.start || o.end))
        return std::string("--start and --end select nothing: the file holds no samples");
    const std::string in = " for this file (" + std::to_string(samples) + " samples)";
    // A start equal to the sample count would select nothing. With 1798 samples the last start
    // accepted is 1797.
    if (o.start && *o.start >= samples)
        return "--start must be 0.." + std::to_string(samples - 1) + in + ", not '" + std::to_string(*o.start) + "'";
    // The end is exclusive, so the sample count itself is allowed: with 1798 samples, --end 1798
    // reaches through sample 1797.
    if (o.end && *o.end > samples)
        return "--end must be 1.." + std::to_string(samples) + in + ", not '" + std::to_string(*o.end) + "'";
    return std::nullopt;
}

// stats --dir: the options of one file make no sense for a folder.
int runFolder(const StatsOptions& o) {
    // OUT is optional to the parser because the form for one file has none, so its absence can
    // only be noticed here.
    if (o.out.empty()) return usageError("stats", "--dir needs IN_DIR and OUT");
    if (o.start || o.end || o.text) return usageError("stats", "--start, --end and --text are for one FILE, not --dir");
    // The analysis settings are handed over whole, so an option added to them reaches the folder
    // run without a change here. The other fields are copied one by one, and a new one needs its
    // own line.
    CohortSettings c;
    c.analysis = o.analysis;
    c.phases = o.phases;
    c.recursive = o.recursive;
    c.jobs = o.jobs ? *o.jobs : defaultJobs();
    return runStatsFolder(o.file, o.out, c);
}

// Runs in a fixed order: contradictions between options first, before any file is opened, then the
// recording, the window, the markers, the settings that depend on the markers, smoothing, and last
// the figures and the report. Wrong use ends through usageError, a file or marker problem with
// kExitFile.
int runStats(const StatsOptions& o) {
    // Stands before the branch for --dir so that it holds for both forms of the command.
    if (o.baselineGiven && o.analysis.baselineMarker)
        return usageError("stats", "--baseline and --baseline-marker cannot be given together");
    if (o.dir) return runFolder(o);
    // Only reached for a single file. With --dir the same argument names a folder, which needs no
    // such extension.
    if (!isMeasurementName(o.file)) return usageError("stats", o.file + ": FILE must end in .vmr, .VMR, .csv or .CSV");
    if (!o.out.empty()) return usageError("stats", "unexpected argument " + o.out);
    if (o.recursive || o.jobs) return usageError("stats", "--recursive and --jobs are for --dir");
    // Needs no recording, so it is settled before loading. Whether the two lie within the file is
    // known only afterwards, in windowProblem.
    if (o.start && o.end && *o.start >= *o.end)
        return usageError(
            "stats", "--start (" + std::to_string(*o.start) + ") must be below --end (" + std::to_string(*o.end) + ")");
    const std::u16string path = pathFromNative(o.file);
    ConsoleServices services;
    MeasurementRecord record;
    if (!loadOrReport(record, services, path, LoadPurpose::ReadOnly)) return kExitFile;
    if (const auto problem = windowProblem(o, record.sampleCount)) return usageError("stats", *problem);

    // Starts as the whole recording, half open, and each option given moves one side: --start 100
    // alone on 1798 samples gives 100 to 1798. The casts lose nothing, because windowProblem has
    // already bounded both values by the int32_t sample count.
    SampleInterval interval{0, record.sampleCount};
    if (o.start) interval.start = static_cast<int32_t>(*o.start);
    if (o.end) interval.end = static_cast<int32_t>(*o.end);
    // The markers beside the file: excluded intervals are no data, a
    // baseline marker places the baseline, and --phases splits the
    // recording at them, as for every row of stats --dir.
    const MarkerLoad markers = loadMarkers(services, path);
    // A problem with the markers ends the run instead of going on without them, as figures that
    // ignore the exclusions would look like valid ones. A note is merely passed on to standard
    // error.
    if (!markers.ok()) {
        std::fprintf(stderr, "nirs-vx31-tool: %s\n", oneLine(markers.problem).c_str());
        return kExitFile;
    }
    if (!markers.note.empty()) std::fprintf(stderr, "nirs-vx31-tool: %s\n", oneLine(markers.note).c_str());
    // Joins the options with this recording's markers. It can fail although the options are well
    // formed, for instance when no marker carries the label of --baseline-marker. Not const,
    // because its statistics part is moved from further down.
    RecordingSettings settings = recordingSettings(o.analysis, markers.markers);
    if (!settings.ok()) {
        std::fprintf(stderr, "nirs-vx31-tool: %s: %s (see markers)\n", oneLine(o.file).c_str(),
                     oneLine(settings.problem).c_str());
        return kExitFile;
    }
    // Changes the record in place, so it has to come before the figures are computed. It also
    // reads settings.statistics, which the next statement moves away; swapping the two would read
    // a moved-from object.
    applySmoothing(record, settings.statistics.smoothing);
    RecordingStatistics figures =
        recordingStatistics(record, markers.markers, std::move(settings.statistics), interval, o.phases);
    StatsReport report;
    report.file = o.file;
    report.completeness = record.completeness;
    // Taken back from the result because the settings were moved into the call above. The baseline
    // warning further down prints its bounds from this copy.
    report.settings = std::move(figures.settings);
    if (o.analysis.baselineMarker) report.baselineMarker.emplace(*o.analysis.baselineMarker);
    // Marker times count half-seconds, the report uses seconds: an onset of 120 with a duration of
    // 60 is listed as 60 to 90. Markers of no duration cover no stretch and are left out.
    for (const Marker& m : markers.markers)
        if (m.exclude && m.durationHalfSeconds > 0)
            report.excludedSeconds.emplace_back(0.5 * static_cast<double>(m.onsetHalfSeconds),
                                                0.5 * static_cast<double>(m.onsetHalfSeconds + m.durationHalfSeconds));
    report.statistics = std::move(figures.whole);
    if (o.phases) {
        // Created before the loop so that a report with --phases has a list even if it stays
        // empty. Without the option the field remains unset, which keeps "not asked for" apart
        // from "none found".
        report.phases.emplace();
        for (PhaseStatistics& p : figures.phases) {
            PhaseReport pr;
            pr.name = p.phase.name;
            // Phase bounds are in half-seconds too, so 601 becomes 300.5 s.
            pr.startSeconds = 0.5 * static_cast<double>(p.phase.startHalfSeconds);
            pr.endSeconds = 0.5 * static_cast<double>(p.phase.endHalfSeconds);
            pr.statistics = std::move(p.statistics);
            report.phases->push_back(std::move(pr));
        }
    }
    // True for a missing baseline as well as for one that is not finite. It is only a warning: the
    // report is still printed and the exit code does not change.
    if (!(report.statistics.baseline && std::isfinite(*report.statistics.baseline)))
        std::fprintf(stderr,
                     "nirs-vx31-tool: %s: no rSO2 data in the baseline interval (elapsed %g-%g s); the baseline and "
                     "the drop level are not known\n",
                     oneLine(o.file).c_str(), report.settings.baselineFromSeconds, report.settings.baselineToSeconds);
    if (o.text) {
        printStatsText(report);
        // Standard output is buffered, so a full disk or a closed pipe may show only when the
        // buffer is written out. Flushing here lets the exit code tell of it.
        return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
    }
    return printJson(statsJson(report)) ? kExitOk : kExitFile;
}

// The options live in a shared object because the parser keeps references into it and fills them
// after this function has returned. The callbacks and the returned function each hold a share, so
// it lasts until the command has run.
CommandRun defineStats(CLI::App& app) {
    auto o = std::make_shared<StatsOptions>();
    StatisticsSettings& s = o->analysis.statistics;
    // FILE, or IN_DIR and OUT with --dir: checked when the command runs.
    addPath(app, "FILE", o->file);
    // Added directly and not marked as required, since the form for one file has no OUT. runStats
    // and runFolder decide whether it had to be there.
    app.add_option("OUT", o->out)->type_name("OUT");
    addFlag(app, "--dir", o->dir);
    addFlag(app, "--recursive", o->recursive);
    // The range given here keeps the value within 1..256, so the cast to int is exact.
    addInteger(app, "--jobs", 1, 256, [o](long long v) { o->jobs = static_cast<int>(v); });
    // 0 meant the raw values before the box's 1 did; kept for one release.
    addAverage(app, s.smoothing, true);
    // Words the expected range from the same SettingRange that sets the limits, so message and
    // check cannot drift apart. A range of 0 to 100 reads "a number from 0 to 100".
    const auto range = [](const char* what, SettingRange r) {
        return std::string(what) + " from " + shown(r.lo) + " to " + shown(r.hi);
    };
    addDecimal(app, "--threshold", kLevelPercentRange.lo, kLevelPercentRange.hi, true, s.thresholdPercent,
               range("a number", kLevelPercentRange));
    addDecimal(app, "--drop", kLevelPercentRange.lo, kLevelPercentRange.hi, true, s.dropPercent,
               range("a number", kLevelPercentRange));
    addDecimal(app, "--min-event", kMinEventSecondsRange.lo, kMinEventSecondsRange.hi, true, s.minEventSeconds,
               range("a number of seconds", kMinEventSecondsRange));
    addDecimal(app, "--bridge", kBridgeSecondsRange.lo, kBridgeSecondsRange.hi, true, s.bridgeSeconds,
               range("a number of seconds", kBridgeSecondsRange));
    addChecked(app, "--baseline", "FROM-TO with 0 <= FROM < TO <= " + shown(kBaselineSecondsRange.hi) + " seconds",
               [o](const std::string& text) {
                   o->baselineGiven = true;
                   StatisticsSettings& t = o->analysis.statistics;
                   return parseBaseline(text, &t.baselineFromSeconds, &t.baselineToSeconds);
               });
    // Any text is taken here. Whether a marker has that label can be known only once the
    // recording's markers are loaded.
    addText(app, "--baseline-marker", "LABEL", [o](const std::string& text) { o->analysis.baselineMarker = text; });
    // The limit here is the largest count a record can hold. The length of the actual file is
    // checked by windowProblem after loading.
    addInteger(app, "--start", 0, MeasurementRecord::kMaxSampleCount, [o](long long v) { o->start = v; });
    addInteger(app, "--end", 0, MeasurementRecord::kMaxSampleCount, [o](long long v) { o->end = v; });
    addFlag(app, "--text", o->text);
    addFlag(app, "--phases", o->phases);
    return [o] { return runStats(*o); };
}

// Its constructor runs before main and enters the command with its summary line, its option setup
// and its full help.
const Registrar registrar(
    {"stats",
     "stats FILE [--average N] [--threshold T] [--drop R] [--baseline FROM-TO] "
     "[--baseline-marker LABEL] [--min-event S] [--bridge S] [--start I] [--end I] [--phases] [--text] | "
     "--dir IN_DIR OUT.csv [--recursive] [--jobs N]   desaturation statistics as JSON, or a folder's as one table",
     defineStats, kUsage});

}  // namespace
}  // namespace vx31::tool
