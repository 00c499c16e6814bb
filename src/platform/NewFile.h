// SPDX-License-Identifier: Apache-2.0
#pragma once
// Creating a new file so that it appears complete or not at all, never
// replaces anything and never writes through a planted symbolic link, on
// every file system the viewer meets: local disks, and FAT/exFAT cards and
// sticks or network shares that refuse hard links.
//
// The bytes go to a temporary file beside the target (created exclusively,
// unpredictable name, no symlink followed), are flushed, and the temporary
// file is put in place by link(); where the file system refuses links, by
// renameat2(RENAME_NOREPLACE); where that is refused too (FAT and exFAT
// through FUSE), the final name is claimed by an exclusive empty file and
// the temporary file renamed over the claim. The bytes are on the medium
// once, and after a crash at any moment the final name holds nothing, at
// most an empty file, or the complete file. The temporary file is always
// removed, also when SIGINT, SIGTERM or SIGHUP stop the program
// (platform/InterruptedWrites.h).

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx31 {

// The outcome of a write: the errno of the step that failed and its text.
struct FileWriteResult {
    int error = 0;       // 0 on success; EEXIST when the target exists
    std::string reason;  // the cause in words ("No space left on device")
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
};

// The system calls the writer makes. Tests replace some of them to play a
// file system that refuses links, renames, or runs out of room.
struct NewFileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*link)(const char* from, const char* to);
    // rename that fails with EEXIST instead of replacing (renameat2 with
    // RENAME_NOREPLACE); EINVAL where the file system cannot do it.
    int (*renameNoReplace)(const char* from, const char* to);
    int (*unlink)(const char* path);
    // rename that replaces: only ever over the writer's own empty claim.
    int (*rename)(const char* from, const char* to);
};

// The real calls.
const NewFileCalls& posixNewFileCalls();

// Creates `path` (bytes of the native name) holding `size` bytes of `data`.
FileWriteResult createNewFile(const std::string& path, const uint8_t* data, size_t size,
                              const NewFileCalls& calls = posixNewFileCalls());

// Replaces `path` on purpose (the one file the program does so: a
// measurement's markers), keeping its previous contents as `backup`. The
// bytes go to a temporary file beside it as for createNewFile, are flushed,
// the previous contents are copied the same way to a flushed temporary file
// renamed over `backup`, and the new file is renamed over `path`. Readers
// see the old file or the new one, never a part; a crash leaves at most a
// temporary file. `path` that is a symbolic link or no regular file is
// refused (ELOOP, EISDIR): rename would replace the link itself, and a
// file written through a link planted there is the fault the writer
// exists to prevent. A missing `path` is created, with no backup.
FileWriteResult replaceFile(const std::string& path, const uint8_t* data, size_t size, const std::string& backup,
                            const NewFileCalls& calls = posixNewFileCalls());

// The temporary files the writer makes are named ".vx31-<16 hex digits>.part"
// in the target's folder.
bool isNewFileTemporaryName(const std::string& name);

}  // namespace vx31
