// SPDX-License-Identifier: Apache-2.0
#include "markers/MarkerUpdate.h"

#include <cerrno>

#include "markers/MarkerFile.h"
#include "markers/MarkerStore.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// A program that takes no lock could change the file between every read
// and replace; after this many tries the change gives up instead of
// looping on.
constexpr int kMaxTries = 50;

// What the file holds: whether it is there, and its bytes (nullopt: it
// could not be read).
struct OnDisk {
    bool exists = false;
    std::optional<std::vector<uint8_t>> bytes;
    bool operator==(const OnDisk&) const = default;
};

OnDisk onDisk(FileSystem& files, const std::u16string& path) {
    if (!files.fileExists(path)) return {};
    return {true, files.readFile(path, kMaxMarkerFileBytes)};
}

MarkerUpdate notSaved(int error, std::string reason) {
    MarkerUpdate out;
    out.status = MarkerUpdate::Status::NotSaved;
    out.saved = FileWriteResult{error, std::move(reason)};
    return out;
}

}  // namespace

std::u16string markerLockPath(std::u16string_view measurementPath) {
    return markerFilePath(measurementPath) + u".lock";
}

std::u16string markerQueuePath(std::u16string_view measurementPath) {
    return markerFilePath(measurementPath) + u".queue";
}

MarkerFileBytes markerFileBytes(std::vector<Marker> markers, int64_t startHalfSeconds) {
    MarkerFileBytes out;
    sortMarkers(markers);
    const std::string text = formatMarkerFile(markers, startHalfSeconds);
    if (text.size() > kMaxMarkerFileBytes) {
        out.problem = "the markers' file would be larger than " + std::to_string(kMaxMarkerFileBytes >> 20) +
                      " MB, more than a reader takes";
        return out;
    }
    // Read back as every later command reads it: what cannot be read is
    // never written.
    const ParsedMarkers back = parseMarkerFile(text);
    if (back.problem) {
        out.problem = "the markers would not read back (line " + std::to_string(back.problem->line) + ": " +
                      back.problem->message + ")";
        return out;
    }
    if (back.markers != markers) {
        out.problem = "the markers would not read back as they are";
        return out;
    }
    out.bytes.assign(text.begin(), text.end());
    return out;
}

MarkerUpdate updateMarkers(FileSystem& files, std::u16string_view measurementPath, int64_t startHalfSeconds,
                           const MarkerChange& change, bool replaceUnreadFile) {
    const std::u16string path = markerFilePath(measurementPath);
    const std::string shown = toUtf8(baseName(path));
    // A turnstile before the lock: a program that changes the file again
    // and again (an undo pressed repeatedly, a script) passes it before each
    // change, and a waiting program holds it while it waits, so the two
    // take turns instead of the quicker one taking the lock every time.
    FileLockResult turn = files.lockFile(markerQueuePath(measurementPath), kMarkerLockWaitMilliseconds);
    FileLockResult lock = turn.state == FileLockResult::State::Busy
                              ? std::move(turn)
                              : files.lockFile(markerLockPath(measurementPath), kMarkerLockWaitMilliseconds);
    turn.lock.reset();
    if (lock.state == FileLockResult::State::Busy)
        return notSaved(EWOULDBLOCK, "another program is changing " + shown + " (it has held " + shown + ".lock for " +
                                         std::to_string(kMarkerLockWaitMilliseconds / 1000) +
                                         " s); nothing was changed, try again");
    // A lock file that cannot be made (a read-only folder, a link at its
    // name) leaves the check before the replace, as on a medium without locks.
    const bool lockless = lock.state != FileLockResult::State::Locked;

    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        const OnDisk read = onDisk(files, path);
        MarkerUpdate out;
        out.lockless = lockless;
        std::vector<Marker> markers;
        if (read.exists) {
            MarkerLoad load = markersOfFile(measurementPath, read.bytes);
            if (!load.ok() && !replaceUnreadFile) {
                out.status = MarkerUpdate::Status::UnreadFile;
                out.problem = std::move(load.problem);
                return out;
            }
            markers = std::move(load.markers);
            sortMarkers(markers);
        }
        out.markers = markers;
        if (!change(out.markers)) {
            out.status = MarkerUpdate::Status::Unchanged;
            out.markers = std::move(markers);
            return out;
        }
        sortMarkers(out.markers);
        const MarkerFileBytes bytes = markerFileBytes(out.markers, startHalfSeconds);
        if (!bytes.problem.empty()) return notSaved(EINVAL, bytes.problem);
        if (onDisk(files, path) != read) continue;  // changed by a program that took no lock
        out.saved = files.replaceFileKeepingBackup(path, bytes.bytes, markerBackupPath(measurementPath));
        out.status = out.saved.ok() ? MarkerUpdate::Status::Saved : MarkerUpdate::Status::NotSaved;
        if (!out.saved.ok()) out.markers = std::move(markers);
        return out;
    }
    return notSaved(EAGAIN, shown + " kept being changed by another program; nothing was changed, try again");
}

}  // namespace vx31
