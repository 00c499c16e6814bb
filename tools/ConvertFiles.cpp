// SPDX-License-Identifier: Apache-2.0
#include "ConvertFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>

#include "Command.h"
#include "CommandLine.h"
#include "LoadFile.h"
#include "data/MeasurementHeader.h"
#include "data/MeasurementRecord.h"
#include "data/Smoothing.h"
#include "platform/ConsoleServices.h"
#include "platform/InterruptedWrites.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

namespace vx31::tool {

// IN_DIR must be a folder; OUT_DIR a folder, or missing and then created.
bool prepareFolders(ConsoleServices& services, const std::u16string& inDir, const std::u16string& outDir) {
    // An empty result is taken as a missing path; otherwise the first entry describes the path
    // itself.
    const auto inEntries = services.findFiles(inDir);
    if (inEntries.empty() || !inEntries.front().isDirectory) {
        reportFileError(inDir, "is not a folder");
        return false;
    }
    // Looked at only after the input folder has passed, so a wrong IN_DIR does not leave a new
    // OUT_DIR behind.
    const auto outEntries = services.findFiles(outDir);
    if (outEntries.empty()) {
        if (!services.createDirectory(outDir)) {
            // The console services create folders with mkdir(): its errno.
            reportFileError(outDir, "cannot create the folder: " + systemErrorText(errno));
            return false;
        }
    } else if (!outEntries.front().isDirectory) {
        reportFileError(outDir, "is not a folder");
        return false;
    }
    return true;
}

bool convertMeasurement(ConsoleServices& services, MeasurementRecord& record, const std::u16string& in,
                        const std::u16string& out, Smoothing smoothing, MeasurementWriter write,
                        std::u16string* failedPath, std::string* error) {
    // Named as not written should the tool be stopped before it is made.
    const PendingOutput pending(pathToNative(out));
    // Only a failed load is blamed on the input here; the writer sets failedPath and error for its
    // own failures.
    if (!loadMeasurementFile(record, services, in, LoadPurpose::Convert, error)) {
        *failedPath = in;
        return false;
    }
    applySmoothing(record, smoothing);
    return write(services, record, smoothing, in, out, failedPath, error);
}

int convertFile(ConsoleServices& services, const std::u16string& in, const std::u16string& out, Smoothing smoothing,
                MeasurementWriter write) {
    MeasurementRecord record;
    record.initialise();
    std::u16string failedPath;
    std::string error;
    if (!convertMeasurement(services, record, in, out, smoothing, write, &failedPath, &error)) {
        reportFileError(failedPath, error);
        return kExitFile;
    }
    return kExitOk;
}

std::u16string stemOutputName(const std::u16string& name, std::u16string_view extension) {
    // Only the last extension goes: "a.b.csv" with ".edf" gives "a.b.edf". Without a dot,
    // find_last_of returns npos and substr keeps the whole name.
    return name.substr(0, name.find_last_of(u'.')) + std::u16string(extension);
}

namespace {

// Whether `stem` is the name of a continuation file, NAME followed by "-"
// and a number from 2 without leading zeros: the position of that dash
// (the length of NAME), else 0.
size_t continuationBase(const std::u16string& stem) {
    // The last dash counts, so "run-3-2" has the base "run-3". A dash at the very start gives 0,
    // which also means no continuation.
    const size_t dash = stem.find_last_of(u'-');
    if (dash == std::u16string::npos || dash + 1 >= stem.size() || stem[dash + 1] == u'0') return 0;
    for (size_t k = dash + 1; k < stem.size(); ++k)
        if (stem[k] < u'0' || stem[k] > u'9') return 0;
    // Continuations start at 2, so "run-1" is an ordinary name; "run-10" has two digits after the
    // dash and passes.
    if (stem.size() - dash == 2 && stem[dash + 1] == u'1') return 0;
    return dash;
}

}  // namespace

// Repeats until no new name has to keep its extension. For "a.csv", "a.vmr" and "a.csv.vmr" with
// ".edf", the first round finds two outputs "a.edf" and lengthens both. The second finds
// "a.csv.edf" twice and lengthens the third name to "a.csv.vmr.edf". The third round changes
// nothing and returns.
std::vector<std::u16string> distinctOutputNames(const std::vector<std::u16string>& names, std::u16string_view extension,
                                                OutputFiles files) {
    std::vector<std::u16string> out;
    std::vector<bool> full(names.size(), false);
    for (;;) {
        out.clear();
        for (size_t k = 0; k < names.size(); ++k)
            out.push_back(full[k] ? names[k] + std::u16string(extension) : stemOutputName(names[k], extension));
        // Names with the extension kept are distinct among themselves; a plain
        // name that meets another output keeps its extension too, until no
        // two outputs meet. With continuation files, NAME-2 meets NAME: it
        // may be NAME's second file.
        std::map<std::u16string, std::vector<size_t>> byStem;
        // Groups the indices by output name without the new extension, the form in which
        // continuationBase can see a trailing number.
        for (size_t k = 0; k < out.size(); ++k) byStem[out[k].substr(0, out[k].size() - extension.size())].push_back(k);
        std::vector<bool> meets(names.size(), false);
        for (const auto& [stem, users] : byStem) {
            if (users.size() > 1)
                for (size_t k : users) meets[k] = true;
            if (files != OutputFiles::WithContinuations) continue;
            const size_t dash = continuationBase(stem);
            if (dash == 0) continue;
            // A number alone is no conflict: "run-2.vmr" becomes "run-2.edf" unless some output is
            // "run.edf". If one is, both sides keep their extensions, and "run-2.vmr" no longer
            // ends in a number.
            const auto base = byStem.find(stem.substr(0, dash));
            if (base == byStem.end()) continue;
            for (size_t k : users) meets[k] = true;
            for (size_t k : base->second) meets[k] = true;
        }
        bool changed = false;
        for (size_t k = 0; k < names.size(); ++k) {
            // Marks are only ever set, and only a new mark asks for another round, so the loop
            // ends after at most one round per name plus one.
            if (!full[k] && meets[k]) {
                full[k] = true;
                changed = true;
            }
        }
        if (!changed) return out;
    }
}

int convertFolder(ConsoleServices& services, const std::u16string& inDir, const std::u16string& outDir,
                  Smoothing smoothing, std::u16string_view extension, MeasurementWriter write, OutputFiles files) {
    if (!prepareFolders(services, inDir, outDir)) return kExitFile;

    int converted = 0, skipped = 0, failed = 0;
    std::vector<std::u16string> names;
    // A folder that cannot be listed is a failure, not a folder without
    // measurements.
    const FolderListing listing = services.listFolder(inDir);
    // The run goes on with whatever entries came back; the counted failure still makes the exit
    // status kExitFile.
    if (!listing.ok()) {
        reportFileError(inDir, "the folder cannot be listed: " + systemErrorText(listing.error));
        ++failed;
    }
    for (const auto& e : listing.entries) {
        // A subfolder counts as skipped even when its name ends like a measurement file.
        if (!e.isDirectory && measurementKindOf(e.name) != MeasurementKind::None)
            names.push_back(e.name);
        else
            ++skipped;
    }
    // Must come before the outputs are named, because outputs[k] belongs to names[k]. It also
    // makes the order independent of the listing's.
    std::sort(names.begin(), names.end());
    const std::vector<std::u16string> outputs = distinctOutputNames(names, extension, files);

    // One record serves the whole folder; convertMeasurement loads each file into it in turn.
    MeasurementRecord record;
    record.initialise();
    for (size_t k = 0; k < names.size(); ++k) {
        const std::u16string in = joinPath(inDir, names[k]), out = joinPath(outDir, outputs[k]);
        std::fprintf(stderr, "[%zu/%zu] %s -> %s\n", k + 1, names.size(), oneLine(toUtf8(in)).c_str(),
                     oneLine(toUtf8(out)).c_str());
        std::u16string failedPath;
        std::string error;
        // A failed file is reported and counted, and the remaining files are still converted.
        if (convertMeasurement(services, record, in, out, smoothing, write, &failedPath, &error)) {
            ++converted;
        } else {
            reportFileError(failedPath, error);
            ++failed;
        }
    }
    std::fprintf(stderr, "nirs-vx31-tool: %s: %d converted, %d skipped, %d failed\n", oneLine(toUtf8(inDir)).c_str(),
                 converted, skipped, failed);
    return failed == 0 ? kExitOk : kExitFile;
}

CommandRun defineConversion(CLI::App& app, const std::string& command, std::u16string extension,
                            MeasurementWriter write, OutputFiles files) {
    struct Options {
        std::string in, out;
        bool dir = false;
        Smoothing smoothing;
    };
    // The option callbacks hold plain references into this object, and the returned function
    // shares its ownership. That function must therefore be kept until parsing is over, or the
    // callbacks would write to freed memory.
    auto o = std::make_shared<Options>();
    addPath(app, "FILE", o->in);
    addPath(app, "OUT", o->out);
    addFlag(app, "--dir", o->dir);
    addAverage(app, o->smoothing);
    return [o, command, extension, write, files] {
        // Checked when the command runs, not while FILE is read, because --dir may follow it and
        // makes any folder name acceptable.
        if (!o->dir && !isMeasurementName(o->in))
            return usageError(command, o->in + ": FILE must end in .vmr, .VMR, .csv or .CSV");
        ConsoleServices services;
        const std::u16string a = pathFromNative(o->in), b = pathFromNative(o->out);
        if (o->dir) return convertFolder(services, a, b, o->smoothing, extension, write, files);
        return convertFile(services, a, b, o->smoothing, write);
    };
}

}  // namespace vx31::tool
