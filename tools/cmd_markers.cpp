// SPDX-License-Identifier: Apache-2.0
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
#include "markers/MarkerEdit.h"
#include "markers/MarkerFile.h"
#include "markers/MarkerMerge.h"
#include "markers/MarkerStore.h"
#include "markers/MarkerUpdate.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "usecases/ClockText.h"
#include "usecases/MarkerImport.h"
#include "usecases/MarkerInput.h"

namespace vx31::tool {
namespace {

// Lists or changes the markers of one measurement. runMarkers first refuses options that do not go
// together, then loads the measurement, whose start and length every marker is checked or printed
// against. Without a change it loads, sorts and prints the list. A change is worked out as a
// callback for updateMarkers, which hands it the current list and learns from its result whether
// there is anything to save; the list that comes back is printed by the same print function.
// Messages go to standard error, so standard output holds only the table or the JSON.
constexpr const char* kUsage =
    "usage: nirs-vx31-tool markers FILE [--json]\n"
    "       nirs-vx31-tool markers FILE --add ONSET LABEL [--duration S] [--exclude] [--note TEXT] [--json]\n"
    "       nirs-vx31-tool markers FILE --remove INDEX [--json]\n"
    "       nirs-vx31-tool markers FILE --import X [--json]\n"
    "The markers of the measurement FILE, kept beside it in FILE.events.tsv (onset, duration, trial_type,\n"
    "time_of_day, exclude, note; tab-separated, UTF-8), printed as that file reads or with --json as JSON.\n"
    "  --add ONSET LABEL  a marker at ONSET: elapsed seconds from the first sample (600, 600.5), a time of\n"
    "                     day hh:mm:ss or hh:mm:ss.5, the first such time from the start on (hours past 24,\n"
    "                     26:10:00, for the following days), or a day and time \"2d 03:45:24\" on a recording\n"
    "                     of several days (1d the calendar day of the first sample); LABEL its name (UTF-8,\n"
    "                     up to 120 characters). The marker must lie within the recording.\n"
    "  --duration S       an interval of S seconds from ONSET instead of a point (default 0)\n"
    "  --exclude          an artefact: the interval is left out of the statistics (intervals only)\n"
    "  --note TEXT        a note (UTF-8, up to 1000 characters)\n"
    "  --remove INDEX     removes the INDEX-th marker as listed, counting from 1\n"
    "  --import X         adds the markers of X: an EDF+ file's annotations (the export of FILE, perhaps\n"
    "                     edited in EDFbrowser; its start date and time placed on FILE's clock; the\n"
    "                     annotations the export writes for stretches without data, pauses and restarts\n"
    "                     left out; \"BAD\" at the start makes an excluded marker, \"label: note\" a note) or\n"
    "                     another events file; one with the same onset, duration and label as a marker\n"
    "                     already listed is skipped. A marker that --add would refuse (outside FILE's\n"
    "                     recording, an excluded point, a label over 120 or a note over 1000 characters) refuses the\n"
    "                     import.\n"
    "  --json             JSON instead of the tab-separated table\n"
    "A change replaces FILE.events.tsv atomically and keeps the version before as FILE.events.tsv~; the\n"
    "list after it is printed. It is made under a lock on FILE.events.tsv.lock and applied to the file as\n"
    "it is then, so that the viewer's or another run's markers are kept (a lock held by another program\n"
    "for 5 s ends the run with status 1). A malformed FILE.events.tsv is named with its line and never\n"
    "changed.\n";

// The optional members keep "not given" apart from an empty or zero value, which runMarkers needs
// to refuse stray options. An empty add means that --add was not given; otherwise it holds exactly
// the two texts, onset first.
struct MarkersOptions {
    std::string file;
    std::vector<std::string> add;  // ONSET LABEL
    std::optional<std::string> duration;
    bool exclude = false;
    std::optional<std::string> note;
    std::optional<long long> remove;
    std::optional<std::string> import;
    bool json = false;
};

// JSON of one value as nlohmann writes it (invalid UTF-8 replaced).
std::string jsonText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The list as JSON, written marker by marker as the tree of the other
// commands would print it: a million markers never become a JSON tree.
bool printMarkersJson(const std::string& file, const std::vector<Marker>& markers, int64_t start) {
    // Only the file name fields go through a JSON object, because their number and quoting are
    // setFileName's business.
    Json head;
    setFileName(head, file);
    std::string text = head.dump(2, ' ', false, Json::error_handler_t::replace);
    // The dump of a non-empty object ends in a line break and a brace. Cutting these two
    // characters leaves the object open, so that the markers member can follow after a comma. An
    // empty head would break this, as it is dumped as a bare pair of braces.
    text.resize(text.size() - 2);  // "\n}"
    // An empty list is closed here at once, since the loop below that otherwise writes the closing
    // brackets never runs for it.
    text += markers.empty() ? ",\n  \"markers\": []\n}\n" : ",\n  \"markers\": [\n";
    std::fputs(text.c_str(), stdout);
    size_t index = 0;
    for (const Marker& m : markers) {
        ++index;
        // Label and note are free text and need jsonText for quotes and escapes; the other values
        // are numbers, clock text or literals. Onset and start are both in half-seconds, so they
        // can be added: a marker at 600 s has the onset 1200. Of three markers the first two end
        // in a comma, and the third closes the array and the object.
        text = "    {\n      \"index\": " + std::to_string(index) +
               ",\n      \"onset\": " + halfSecondsText(m.onsetHalfSeconds) +
               ",\n      \"duration\": " + halfSecondsText(m.durationHalfSeconds) +
               ",\n      \"label\": " + jsonText(m.label) + ",\n      \"timeOfDay\": \"" +
               timeOfDayClockText(start + m.onsetHalfSeconds) +
               "\",\n      \"exclude\": " + (m.exclude ? "true" : "false") + ",\n      \"note\": " + jsonText(m.note) +
               "\n    }" + (index < markers.size() ? ",\n" : "\n  ]\n}\n");
        // Stops at the first short write instead of formatting the rest of a long list for an
        // output that no longer takes it.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return false;
    }
    return std::fflush(stdout) == 0;
}

// The table is the text of the events file itself, made by formatMarkerFile from the same start,
// so what is printed matches what is stored.
int print(const MarkersOptions& o, const std::vector<Marker>& markers, int64_t start) {
    if (o.json) return printMarkersJson(o.file, markers, start) ? kExitOk : kExitFile;
    const std::string text = formatMarkerFile(markers, start);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFile;
}

// The option a problem of --add belongs to, for its message.
std::string optionOf(MarkerProblem p, const MarkersOptions& o) {
    // Called only once --add is known to be given, so add[0] exists. An interval that runs past
    // the end is put down to its duration, an onset outside the recording to ONSET; whatever has
    // no case of its own is put down to LABEL.
    switch (p) {
        case MarkerProblem::BadTime:
        case MarkerProblem::BeforeRecording:
        case MarkerProblem::AfterRecording:
            return "--add ONSET '" + o.add[0] + "'";
        case MarkerProblem::BadDuration:
        case MarkerProblem::EndsAfterRecording:
            return "--duration '" + o.duration.value_or("") + "'";
        case MarkerProblem::ExcludedPoint:
            return "--exclude";
        case MarkerProblem::NoteTooLong:
            return "--note";
        default:
            return "--add LABEL";
    }
}

// The marker --add asks for, or its usage problem.
std::variant<Marker, std::string> markerToAdd(const MarkersOptions& o, const MarkerRecording& recording) {
    // The texts are passed on unparsed, with an omitted duration or note as empty text;
    // readMarkerInput does the parsing and the checks against the recording.
    MarkerFields f;
    f.time = o.add[0];
    f.label = o.add[1];
    f.duration = o.duration.value_or("");
    f.exclude = o.exclude;
    f.note = o.note.value_or("");
    const MarkerInput in = readMarkerInput(f, recording);
    if (!in.marker) return optionOf(in.problem, o) + ": " + markerProblemText(in.problem, recording);
    return *in.marker;
}

// A file to import is read whole; the longest EDF+ export (14 days) takes
// about 30 MB.
constexpr size_t kMaxImportBytes = size_t{512} << 20;

std::string markerLine(const Marker& m) {
    // A label refused for its length is named by its start only.
    constexpr size_t kShownCharacters = 60;
    // Cut as UTF-16 rather than as bytes, so that the limit counts characters of any script alike
    // instead of favouring ASCII.
    std::u16string label = fromUtf8(m.label);
    const bool cut = label.size() > kShownCharacters;
    if (cut) label.resize(kShownCharacters);
    // Escaping comes after the cut, so that an escape sequence is never chopped in the middle. An
    // onset of 1200 and a duration of 60 are shown as 600 s to 630 s; a point shows its onset
    // only.
    return halfSecondsText(m.onsetHalfSeconds) + " s" +
           (m.durationHalfSeconds > 0 ? " to " + halfSecondsText(m.onsetHalfSeconds + m.durationHalfSeconds) + " s"
                                      : std::string()) +
           " '" + oneLine(toUtf8(label)) + (cut ? "...'" : "'");
}

// --import X: the markers X holds, or why nothing is imported (reported
// here; the exit status then).
std::variant<MarkerImport, int> readImport(ConsoleServices& services, const std::string& name,
                                           const MeasurementRecord& record, const MarkerRecording& recording) {
    // Counted from the first sample, like the onsets, which is why the message below can give the
    // range as starting from 0.
    const int64_t end = recording.endHalfSeconds;
    const auto bytes = services.readFile(pathFromNative(name), kMaxImportBytes);
    if (!bytes) {
        reportFileError(pathFromNative(name), "cannot be read; the markers were not changed");
        return kExitFile;
    }
    // The reader is given the bytes and not the name, so the kind of file is told by its content,
    // whatever its extension.
    MarkerImport in = readMarkerImport(*bytes, record, end);
    if (!in.ok()) {
        reportFileError(pathFromNative(name), oneLine(in.error) + "; the markers were not changed");
        return kExitFile;
    }
    // One marker outside is enough to refuse the whole import; a partial one would leave the user
    // to find out what is missing.
    if (!in.outside.empty()) {
        std::fprintf(stderr,
                     "nirs-vx31-tool: %s: %zu of its markers lie outside the recording (0 to %s s, to %s); nothing "
                     "was imported:\n",
                     oneLine(name).c_str(), in.outside.size(), halfSecondsText(end).c_str(),
                     clockText(recording.startHalfSeconds + end).c_str());
        constexpr size_t kShown = 10;
        // Shows ten at most; the total is already in the heading.
        for (size_t k = 0; k < in.outside.size() && k < kShown; ++k)
            std::fprintf(stderr, "  %s\n", markerLine(in.outside[k]).c_str());
        if (in.outside.size() > kShown) std::fprintf(stderr, "  ...\n");
        return kExitFile;
    }
    // What --add would refuse is refused here too: whatever is imported can
    // be read back and exported again.
    size_t refused = 0;
    // Goes through all markers even after the tenth refusal, unlike a search that stops at the
    // first, so that several problems can be mended in one go.
    for (const Marker& m : in.markers) {
        const MarkerProblem p = markerProblem(m, recording);
        if (p == MarkerProblem::None) continue;
        // The heading waits for the first refusal, because the number is not known beforehand.
        // With 25 refused markers it is followed by ten lines and, at the eleventh, a single line
        // of dots.
        if (refused++ == 0)
            std::fprintf(stderr,
                         "nirs-vx31-tool: %s: some of its markers cannot be markers here; nothing was imported:\n",
                         oneLine(name).c_str());
        constexpr size_t kShown = 10;
        if (refused <= kShown)
            std::fprintf(stderr, "  %s: %s\n", markerLine(m).c_str(), markerProblemText(p, recording).c_str());
        else if (refused == kShown + 1)
            std::fprintf(stderr, "  ...\n");
    }
    if (refused > 0) return kExitFile;
    return in;
}

// Why a change was not saved, as the file's message.
int reportNotSaved(const std::u16string& path, const MarkerUpdate& update) {
    // This problem text is printed as it stands, without a path put before it; the other failures
    // get the path of the events file from reportFileError.
    if (update.status == MarkerUpdate::Status::UnreadFile) {
        std::fprintf(stderr, "nirs-vx31-tool: %s; the markers were not changed\n", oneLine(update.problem).c_str());
        return kExitFile;
    }
    // ELOOP is what POSIX gives when a link is met that must not be followed. The system's own
    // text for it speaks of too many levels of links, which would puzzle the user here.
    const std::string reason = update.saved.error == ELOOP ? "is a symbolic link; markers are never written through one"
                                                           : "not saved: " + update.saved.reason;
    reportFileError(markerFilePath(path), reason);
    return kExitFile;
}

// Combinations are refused before any file is opened. As at most one of the three changes is left
// after that, the branches further down can test them in turn without one hiding another.
int runMarkers(const MarkersOptions& o) {
    const bool adding = !o.add.empty();
    if ((adding || o.remove) && o.import)
        return usageError("markers", "--import cannot be given together with --add or --remove");
    if (adding && o.remove) return usageError("markers", "--add and --remove cannot be given together");
    if (!adding && (o.duration || o.exclude || o.note))
        return usageError("markers", "--duration, --exclude and --note belong to --add");

    const std::u16string path = pathFromNative(o.file);
    ConsoleServices services;
    MeasurementRecord record;
    // Needed for listing and removing as well: the time of day of each marker follows from the
    // recording's start.
    if (!loadOrReport(record, services, path, LoadPurpose::ReadOnly)) return kExitFile;
    const MarkerRecording recording = markerRecording(record);
    const int64_t start = recording.startHalfSeconds;

    if (!adding && !o.remove && !o.import) {
        MarkerLoad load = loadMarkers(services, path);
        if (!load.ok()) {
            std::fprintf(stderr, "nirs-vx31-tool: %s\n", oneLine(load.problem).c_str());
            return kExitFile;
        }
        if (!load.note.empty()) std::fprintf(stderr, "nirs-vx31-tool: %s\n", oneLine(load.note).c_str());
        // The INDEX of --remove is counted in this printed order, so the list updateMarkers hands
        // to its callback must be ordered the same way.
        sortMarkers(load.markers);
        return print(o, load.markers, start);
    }

    // The change is applied to the file as it is under its lock: the
    // marker asked for, the INDEX-th of the list then, the import merged
    // with what is there then.
    std::string usage;
    // Each branch fills this, and the common part below judges its status. A callback that returns
    // false asks for no save, which comes back as Unchanged.
    MarkerUpdate update;
    if (adding) {
        // Checked before updateMarkers is called, so a marker that is refused never gets as far as
        // the events file.
        auto wanted = markerToAdd(o, recording);
        if (const std::string* problem = std::get_if<std::string>(&wanted)) return usageError("markers", *problem);
        const Marker marker = std::get<Marker>(wanted);
        update = updateMarkers(services, path, start, [&](std::vector<Marker>& markers) {
            applyMarkerEdit(markers, MarkerEdit{std::nullopt, marker});
            return true;
        });
    } else if (o.remove) {
        update = updateMarkers(services, path, start, [&](std::vector<Marker>& markers) {
            // Every run starts without a message, so that it speaks of the list this run was
            // given.
            usage.clear();
            // The parser's limits do not know the file, so the index is tested against the current
            // list. With 3 markers, 4 is refused as outside 1..3; with none, every index is
            // refused. The size is cast to a signed type to match the option's.
            if (*o.remove < 1 || *o.remove > static_cast<long long>(markers.size())) {
                usage = "--remove must be 1.." + std::to_string(markers.size()) + " for this file (" +
                        std::to_string(markers.size()) + " markers), not '" + std::to_string(*o.remove) + "'";
                return false;
            }
            // The index counts from 1, the iterator from 0: --remove 1 erases the element at
            // begin().
            markers.erase(markers.begin() + (*o.remove - 1));
            return true;
        });
    } else {
        // The import is read and checked in full before updateMarkers starts, so a large file does
        // not hold up others that want to change the markers.
        auto read = readImport(services, *o.import, record, recording);
        if (const int* status = std::get_if<int>(&read)) return *status;
        const MarkerImport& in = std::get<MarkerImport>(read);
        // Lives outside the callback because its counts are reported after the update.
        MarkerMerge merge;
        update = updateMarkers(services, path, start, [&](std::vector<Marker>& markers) {
            merge = mergeMarkers(markers, in.markers);
            markers = merge.markers;
            // When everything is already listed there is nothing to save. Importing the same five
            // markers a second time adds 0 and reports 5 as already listed.
            return merge.added > 0;
        });
        // Unchanged is a success for an import; only a file that was not read or not saved goes
        // without this line and is reported below.
        if (update.status == MarkerUpdate::Status::Saved || update.status == MarkerUpdate::Status::Unchanged) {
            std::fprintf(stderr, "nirs-vx31-tool: %s: %d markers imported, %d already listed",
                         oneLine(*o.import).c_str(), merge.added, merge.duplicates);
            if (in.fromEdf) std::fprintf(stderr, ", %d annotations of the export's own left out", in.ownSkipped);
            std::fprintf(stderr, "\n");
        }
    }
    // Only --remove sets the usage text. Unchanged without it is an import that brought nothing
    // new, which goes on to print the list.
    if (update.status == MarkerUpdate::Status::Unchanged && !usage.empty()) return usageError("markers", usage);
    if (update.status == MarkerUpdate::Status::UnreadFile || update.status == MarkerUpdate::Status::NotSaved)
        return reportNotSaved(path, update);
    if (update.lockless)
        std::fprintf(stderr,
                     "nirs-vx31-tool: %s: this medium keeps no locks; the file was checked for other changes just "
                     "before it was replaced\n",
                     oneLine(toUtf8(baseName(markerFilePath(path)))).c_str());
    // Prints the list the update returned instead of reading the file again, which another program
    // might have changed by now.
    return print(o, update.markers, start);
}

CommandRun defineMarkers(CLI::App& app) {
    auto o = std::make_shared<MarkersOptions>();
    addMeasurementFile(app, "FILE", o->file);
    addPair(app, "--add", "ONSET LABEL", o->add);
    // Taken through a callback that sets the optional, so that even an empty text counts as given
    // and is refused without --add. The callbacks share ownership of the options with the closure
    // returned below.
    addText(app, "--duration", "S", [o](const std::string& text) { o->duration = text; });
    addFlag(app, "--exclude", o->exclude);
    addText(app, "--note", "TEXT", [o](const std::string& text) { o->note = text; });
    // These are only the outer limits; how many markers the file really has is known when
    // runMarkers has its list.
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
