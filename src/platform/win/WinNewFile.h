// SPDX-License-Identifier: Apache-2.0
#pragma once
// The safe writer on Windows. Same promise as platform/NewFile.h: a new file
// appears complete or not at all and never replaces anything.
//
// The bytes go to a temporary file beside the target (".vx31-<16 hex>.part",
// an unpredictable name, CreateFileW with CREATE_NEW and no sharing, so
// nothing that already has the name — file, link or junction — is opened),
// are written in full (a write that makes no progress counts as a full
// medium) and flushed with FlushFileBuffers; then MoveFileExW without
// MOVEFILE_REPLACE_EXISTING puts it in place. That rename is the file
// system's own exclusive step on NTFS, FAT, exFAT and SMB shares alike: it
// fails with ERROR_ALREADY_EXISTS when the name was taken meanwhile, so no
// hard link is needed (FAT has none). Only where a redirector cannot rename
// at all is the target created with CREATE_NEW, written, flushed and removed
// again on any failure. The temporary file is always removed.
//
// A file the program replaces on purpose goes through replaceFileContents:
// ReplaceFileW swaps the flushed temporary file in, keeping the old file's
// attributes and security, and the old contents stay whole if it fails.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/NewFile.h"

namespace vx31 {

// The Win32 calls the writer makes; tests replace some of them to play a
// medium that fills up, a name taken during the write, or a share that
// cannot rename. Handles are HANDLE, errors come from GetLastError().
struct WinNewFileCalls {
    void* (*createNew)(const wchar_t* path);  // INVALID_HANDLE_VALUE on failure
    int (*write)(void* file, const void* data, uint32_t size, uint32_t* written);
    int (*flush)(void* file);
    int (*close)(void* file);
    int (*moveNoReplace)(const wchar_t* from, const wchar_t* to);
    int (*replace)(const wchar_t* target, const wchar_t* replacement);  // ReplaceFileW
    int (*remove)(const wchar_t* path);
};

const WinNewFileCalls& win32NewFileCalls();

FileWriteResult createNewFileW(const std::wstring& path, const uint8_t* data, size_t size,
                               const WinNewFileCalls& calls = win32NewFileCalls());

// Writes `path` with `size` bytes whether or not it exists, atomically:
// readers see the old contents or the new, never a mixture or a cut file.
FileWriteResult replaceFileContents(const std::wstring& path, const uint8_t* data, size_t size,
                                    const WinNewFileCalls& calls = win32NewFileCalls());

// The one file the program replaces on purpose (a measurement's markers),
// as replaceFile in platform/NewFile.h does it: the previous contents are
// kept as `backup` (written with replaceFileContents), then the new ones
// replace `path`. A link or junction at `path` is refused (ELOOP), a folder
// too (EISDIR); a missing `path` is created, with no backup.
FileWriteResult replaceFileKeepingBackupW(const std::wstring& path, const uint8_t* data, size_t size,
                                          const std::wstring& backup,
                                          const WinNewFileCalls& calls = win32NewFileCalls());

}  // namespace vx31
