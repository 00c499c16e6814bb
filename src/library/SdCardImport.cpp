// SPDX-License-Identifier: Apache-2.0
#include "library/SdCardImport.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "data/BinaryMeasurement.h"
#include "data/MeasurementHeader.h"
#include "data/MeasurementRecord.h"
#include "platform/RemovableVolumes.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// The six decoded stamp values of a binary header that holds them all.
std::optional<RecordingStamp> stampOf(const BinaryHeader& h) {
    if (!h.holdsStartStamp()) return std::nullopt;
    return RecordingStamp{h.startYear, h.startMonth, h.startDay, h.startHour, h.startMinute, h.startSecond};
}

bool isPlainFile(const DirEntry& e) { return !e.isDirectory && !e.isTemporary && e.name != u"." && e.name != u".."; }

// A file of the card worth archiving and listing. A symbolic link is not
// followed (on a card it can only point somewhere the import has no
// business reading), and a file the binary reader would refuse as too large
// is neither copied nor listed.
bool isCardFile(const DirEntry& e) { return isPlainFile(e) && !e.isSymbolicLink && e.size <= kMaxBinaryFileBytes; }

std::u16string wildcardFor(const std::u16string& folder, std::u16string_view extension) {
    std::u16string pattern(1, u'*');
    pattern.append(extension.data(), extension.size());
    return joinPath(folder, pattern);
}

bool isDirectory(FileSystem& files, const std::u16string& path) {
    const auto found = files.findFiles(path);
    return !found.empty() && found.front().isDirectory;
}

// NAME.VMR -> NAME~n.VMR
std::u16string alternativeName(const std::u16string& name, int n) {
    const auto dot = name.find_last_of(u'.');
    const std::u16string stem = dot == std::u16string::npos ? name : name.substr(0, dot);
    const std::u16string ext = dot == std::u16string::npos ? std::u16string() : name.substr(dot);
    return stem + u"~" + toU16(n) + ext;
}

// The recording stamps of the measurements archived in each device folder,
// read once per run and kept up to date as copies are made.
class ArchiveIndex {
public:
    ArchiveIndex(FileSystem& files, std::u16string_view extension) : files_(files), extension_(extension) {}

    bool contains(const std::u16string& folder, const RecordingStamp& stamp) {
        return stampsIn(folder).count(keyOf(stamp)) > 0;
    }
    void add(const std::u16string& folder, const RecordingStamp& stamp) { stampsIn(folder).insert(keyOf(stamp)); }

private:
    using Key = std::array<int32_t, 6>;
    static Key keyOf(const RecordingStamp& s) { return {s.year, s.month, s.day, s.hour, s.minute, s.second}; }

    std::set<Key>& stampsIn(const std::u16string& folder) {
        auto it = folders_.find(folder);
        if (it != folders_.end()) return it->second;
        std::set<Key> stamps;
        for (const auto& e : files_.findFiles(wildcardFor(folder, extension_))) {
            if (!isPlainFile(e)) continue;
            const auto head = files_.readFileHead(joinPath(folder, e.name), kBinaryStampEnd);
            if (!head) continue;
            const auto header = parseBinaryHeader(*head);
            if (!header) continue;
            if (auto s = stampOf(*header)) stamps.insert(keyOf(*s));
        }
        return folders_.emplace(folder, std::move(stamps)).first->second;
    }

    FileSystem& files_;
    std::u16string extension_;
    std::map<std::u16string, std::set<Key>> folders_;
};

// Archives one file of the card; returns the path of the copy made, if any.
std::u16string archiveFile(SystemServices& services, ArchiveIndex& index, const std::u16string& workingDirectory,
                           const std::u16string& src, const std::u16string& name) {
    const auto head = services.readFileHead(src, kBinaryDeviceIdEnd);
    if (!head) return {};
    const auto header = parseBinaryHeader(*head);
    if (!header) return {};
    const auto stamp = stampOf(*header);
    // Without the whole ID the device folder is unknown: leave the file on
    // the card rather than file it under a guessed device.
    if (!stamp || !header->holdsDeviceId()) return {};
    const std::u16string& id = header->deviceId;
    const std::u16string folder = deviceFolderPath(workingDirectory, id);
    if (!isDirectory(services, folder) && !services.createDirectory(folder)) return {};
    if (index.contains(folder, *stamp)) return {};

    // A name taken by another measurement keeps its file: the new one gets
    // the next free NAME~n.
    std::u16string target = joinPath(folder, name);
    for (int n = 2; services.fileExists(target); ++n) {
        if (n > kMaxArchiveAlternatives) return {};
        target = joinPath(folder, alternativeName(name, n));
    }
    // The card file is read whole (bounded by the reader's own limit) and
    // written as a new file: it appears only when complete and flushed, so a
    // card pulled mid-copy leaves nothing that a later import would take for
    // an archived copy, and an existing file is never replaced.
    const auto bytes = services.readFile(src, kMaxBinaryFileBytes);
    if (!bytes || !services.writeNewFile(target, *bytes)) return {};
    index.add(folder, *stamp);
    return target;
}

std::vector<std::u16string> measurementNames(FileSystem& files, const std::u16string& root,
                                             std::u16string_view extension, bool nameTest) {
    std::vector<std::u16string> names;
    for (const auto& e : files.findFiles(wildcardFor(root, extension))) {
        if (!isCardFile(e)) continue;
        if (nameTest && !isCardMeasurementName(e.name, extension)) continue;
        names.push_back(e.name);
    }
    return names;
}

// Compares over the length of the shorter path; negative when a sorts first.
int compareOverShorter(const std::u16string& a, const std::u16string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
    }
    return 0;
}

}  // namespace

bool isCardMeasurementName(std::u16string_view name, std::u16string_view extension) {
    if (name.size() < extension.size()) return false;
    const std::u16string_view tail = name.substr(name.size() - extension.size());
    if (tail == extension) return true;
    std::u16string lower(extension);
    for (auto& c : lower) c = asciiLower(c);
    return tail == lower;
}

void sortCardCandidates(std::vector<std::u16string>& paths) {
    // A stable merge sort of our own: "equal over the shorter length" is not
    // transitive, which the standard sorts do not allow, and a card with very
    // many files must not cost quadratic time. A path moves ahead of an
    // earlier one only when it compares strictly less.
    std::vector<std::u16string> scratch(paths.size());
    for (size_t width = 1; width < paths.size(); width *= 2) {
        for (size_t lo = 0; lo < paths.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, paths.size()), hi = std::min(lo + 2 * width, paths.size());
            size_t i = lo, j = mid, out = lo;
            while (i < mid && j < hi)
                scratch[out++] = std::move(compareOverShorter(paths[j], paths[i]) < 0 ? paths[j++] : paths[i++]);
            while (i < mid) scratch[out++] = std::move(paths[i++]);
            while (j < hi) scratch[out++] = std::move(paths[j++]);
        }
        paths.swap(scratch);
    }
}

SdImportResult importFromSdCard(ListContext& ctx, RemovableVolumes& volumes, std::u16string_view extension) {
    SdImportResult result;
    SystemServices& services = ctx.services;
    std::optional<std::vector<std::u16string>> roots;
    {
        BusyCursor busy(services);
        roots = volumes.removableRoots();
        if (!roots) return result;
        result.ran = true;

        // First pass: count and archive.
        ArchiveIndex index(services, extension);
        for (const auto& root : *roots) {
            ++result.removableVolumes;
            const auto counted = measurementNames(services, root, extension, true);
            result.measurementFiles += static_cast<int>(counted.size());
            if (counted.empty()) continue;
            // Every entry the pattern finds is archived, also names such as
            // Z.Vmr that are not listed.
            for (const auto& name : measurementNames(services, root, extension, false)) {
                auto copy = archiveFile(services, index, ctx.workingDirectory, joinPath(root, name), name);
                if (!copy.empty()) result.copies.push_back(std::move(copy));
            }
        }
    }

    if (result.removableVolumes == 0) services.messageBox(MessageId::InsertCard);
    if (result.measurementFiles == 0) {
        services.messageBox(MessageId::NoMeasurementData);
        if (ctx.list.Source() == ListSource::SdCard && ctx.list.Count() > 0) {
            ctx.list.Clear();
            ctx.record.clear();
            if (ctx.graph.redraw) ctx.graph.redraw();
        }
        return result;
    }

    BusyCursor busy(services);
    // Second pass: the measurement files of the volumes, in path order.
    std::vector<std::u16string> candidates;
    for (const auto& root : *roots) {
        for (const auto& name : measurementNames(services, root, extension, true)) {
            std::u16string path = joinPath(root, name);
            const auto head = services.readFileHead(path, 4);
            if (head && parseBinaryHeader(*head)) candidates.push_back(std::move(path));
        }
    }
    sortCardCandidates(candidates);

    ctx.list.Clear();
    for (const auto& path : candidates) {
        const std::u16string name = baseName(path);
        RecordingStamp stamp;
        if (readRecordingStampDetailed(services, path, MeasurementKind::Binary, stamp) == StampRead::CannotOpen)
            continue;
        ctx.list.Append(FormatListLine(name, stamp, kRebuiltCutMarker, services.wording()), path, name);
    }
    ctx.list.SetSource(ListSource::SdCard);
    return result;
}

}  // namespace vx31
