// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every change of a markers' file, by the tool or the viewer: read, changed
// and replaced as one step under the file's lock, so that two programs
// changing the same file one after the other both keep what the other
// wrote. The lock is an advisory lock on NAME.EXT.events.tsv.lock beside it
// (FileSystem::lockFile), waited for a few seconds; on a medium without
// locks (FAT or exFAT through FUSE) the change goes on without one. Either
// way the file is read again just before it is replaced: a file that is no
// longer the one read (changed by a program that took no lock) makes the
// change start over from the new contents.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "markers/Marker.h"
#include "platform/SystemServices.h"

namespace vx31 {

// How long a change waits for another program's change to end.
inline constexpr int kMarkerLockWaitMilliseconds = 5000;

// NAME.EXT.events.tsv.lock beside NAME.EXT, and the turnstile taken before
// it, NAME.EXT.events.tsv.queue, that makes waiting programs take turns.
std::u16string markerLockPath(std::u16string_view measurementPath);
std::u16string markerQueuePath(std::u16string_view measurementPath);

struct MarkerUpdate {
    enum class Status {
        Saved,       // the file holds `markers` now
        Unchanged,   // the edit asked for no write; `markers` is what the file holds
        UnreadFile,  // the file exists but cannot be read or is malformed (`problem`); nothing written
        NotSaved,    // the lock was not had in time, or the write failed or was refused (`saved`)
    };
    Status status = Status::Unchanged;
    std::vector<Marker> markers;  // the file's markers after the change, or as read
    std::string problem;          // UnreadFile: loadMarkers' message
    FileWriteResult saved;        // NotSaved: the cause, with a reason for messages
    bool lockless = false;        // the medium refused the lock: only the check before the replace guarded it
};

// The change: given the file's markers (in the saved order; none for a file
// that does not exist), changes them and returns true, or returns false
// when nothing is to be written. It may run more than once (the file
// changed under a program that took no lock): it must start from the list
// it is given each time.
using MarkerChange = std::function<bool(std::vector<Marker>& markers)>;

// Reads the markers of `measurementPath` under the lock, applies `change`
// and replaces the file (keeping the backup) with the result, formatted and
// read back first exactly as a reader will (a list that would not read back,
// or a file over kMaxMarkerFileBytes, is refused, never written).
// `replaceUnreadFile`: a file that cannot be read is treated as empty and
// replaced (the caller asked the user); else it is left alone (UnreadFile).
MarkerUpdate updateMarkers(FileSystem& files, std::u16string_view measurementPath, int64_t startHalfSeconds,
                           const MarkerChange& change, bool replaceUnreadFile = false);

// The file's bytes for `markers` (sorted first) as a reader reads them back,
// or the cause it would not: too large, or a marker the reader refuses.
struct MarkerFileBytes {
    std::vector<uint8_t> bytes;
    std::string problem;  // set: nothing may be written
};
MarkerFileBytes markerFileBytes(std::vector<Marker> markers, int64_t startHalfSeconds);

}  // namespace vx31
