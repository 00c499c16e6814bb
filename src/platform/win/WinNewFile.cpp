// SPDX-License-Identifier: Apache-2.0
#include "platform/win/WinNewFile.h"

#include <windows.h>
// bcrypt.h needs windows.h first.
#include <bcrypt.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/InterruptedWrites.h"
#include "platform/SystemError.h"
#include "platform/win/WinSystemError.h"
#include "platform/win/WinText.h"

namespace vx31 {

namespace {

void* sysCreateNew(const wchar_t* path) {
    // No sharing while it is written; CREATE_NEW never opens an existing
    // name, so a planted link or junction is not followed.
    return ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}
int sysWrite(void* file, const void* data, uint32_t size, uint32_t* written) {
    DWORD n = 0;
    const BOOL ok = ::WriteFile(file, data, size, &n, nullptr);
    *written = n;
    return ok;
}
int sysFlush(void* file) { return ::FlushFileBuffers(file); }
int sysClose(void* file) { return ::CloseHandle(file); }
int sysMoveNoReplace(const wchar_t* from, const wchar_t* to) { return ::MoveFileExW(from, to, MOVEFILE_WRITE_THROUGH); }
int sysReplace(const wchar_t* target, const wchar_t* replacement) {
    return ::ReplaceFileW(target, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                          nullptr, nullptr);
}
int sysRemove(const wchar_t* path) { return ::DeleteFileW(path); }

constexpr const wchar_t* kTempPrefix = L".vx31-";
constexpr const wchar_t* kTempSuffix = L".part";
constexpr uint32_t kChunk = 1u << 20;

FileWriteResult failure(int error) {
    FileWriteResult r;
    r.error = error != 0 ? error : EIO;
    r.reason = r.error == EEXIST ? "exists already; not replaced" : systemErrorText(r.error);
    return r;
}

int lastError() { return errnoFromWin32(::GetLastError()); }

uint64_t unpredictable() {
    uint64_t v = 0;
    if (BCRYPT_SUCCESS(
            ::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&v), sizeof v, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return v;
    static std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Writes everything, flushes and closes; the errno of the first failure or 0.
int fillAndClose(const WinNewFileCalls& calls, void* file, const uint8_t* data, size_t size) {
    int error = 0;
    while (size > 0 && error == 0) {
        const uint32_t want = size > kChunk ? kChunk : static_cast<uint32_t>(size);
        uint32_t written = 0;
        if (!calls.write(file, data, want, &written)) {
            error = lastError();
        } else if (written == 0) {
            error = ENOSPC;  // no progress: the medium is full
        } else {
            data += written;
            size -= written;
        }
    }
    if (error == 0 && !calls.flush(file)) error = lastError();
    if (!calls.close(file) && error == 0) error = lastError();
    return error;
}

// Creates and fills a temporary file beside `path`; its name in `tmp`,
// noted in `noted` for the console's interrupt to remove.
FileWriteResult writeTemporary(const WinNewFileCalls& calls, const std::wstring& path, const uint8_t* data, size_t size,
                               std::wstring* tmp, std::optional<RemoveOnInterrupt>* noted) {
    const std::wstring folder = folderWithSeparator(path);
    void* file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t name[40];
        std::swprintf(name, 40, L"%ls%016llx%ls", kTempPrefix, static_cast<unsigned long long>(unpredictable()),
                      kTempSuffix);
        *tmp = folder + name;
        // Made and noted together: an interrupt in between would leave it.
        InterruptHold hold;
        file = calls.createNew(tmp->c_str());
        if (file == INVALID_HANDLE_VALUE && lastError() != EEXIST) return failure(lastError());
        if (file != INVALID_HANDLE_VALUE) noted->emplace(utf8FromWide(*tmp));
    }
    if (file == INVALID_HANDLE_VALUE) return failure(EEXIST);
    if (const int error = fillAndClose(calls, file, data, size); error != 0) {
        calls.remove(tmp->c_str());
        return failure(error);
    }
    return {};
}

// A rename the redirector does not offer at all, as opposed to a failure of
// this particular rename.
bool renameUnsupported(DWORD e) {
    return e == ERROR_NOT_SUPPORTED || e == ERROR_INVALID_FUNCTION || e == ERROR_INVALID_PARAMETER;
}

FileWriteResult writeInPlace(const WinNewFileCalls& calls, const std::wstring& path, const uint8_t* data, size_t size) {
    void* file = calls.createNew(path.c_str());
    if (file == INVALID_HANDLE_VALUE) return failure(lastError());
    if (const int error = fillAndClose(calls, file, data, size); error != 0) {
        calls.remove(path.c_str());
        return failure(error);
    }
    return {};
}

bool exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The whole of a disk file opened as itself, not through a link; an errno.
int readWhole(const std::wstring& path, std::vector<uint8_t>* out) {
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    BY_HANDLE_FILE_INFORMATION info{};
    int error = 0;
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info)) {
        error = EISDIR;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        error = ELOOP;  // became a link after it was looked at
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = EISDIR;
    }
    uint8_t buffer[65536];
    while (error == 0) {
        DWORD n = 0;
        if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
            error = lastError();
        } else if (n == 0) {
            break;
        } else {
            out->insert(out->end(), buffer, buffer + n);
        }
    }
    ::CloseHandle(h);
    return error;
}

}  // namespace

const WinNewFileCalls& win32NewFileCalls() {
    static const WinNewFileCalls calls{sysCreateNew,     sysWrite,   sysFlush, sysClose,
                                       sysMoveNoReplace, sysReplace, sysRemove};
    return calls;
}

FileWriteResult createNewFileW(const std::wstring& path, const uint8_t* data, size_t size,
                               const WinNewFileCalls& calls) {
    if (path.empty()) return failure(ENOENT);
    // Named as not written should the program be stopped before the file
    // is in place.
    PendingOutput pending(utf8FromWide(path));
    // Not a safety check (the rename is): it spares writing a large file only
    // to find the name taken. A link, even a dangling one, has attributes.
    if (exists(path)) return failure(EEXIST);

    std::wstring tmp;
    std::optional<RemoveOnInterrupt> tmpNoted;
    if (FileWriteResult r = writeTemporary(calls, path, data, size, &tmp, &tmpNoted); !r) return r;
    // Putting the file in place and forgetting the temporary go together.
    InterruptHold hold;
    if (calls.moveNoReplace(tmp.c_str(), path.c_str())) {
        tmpNoted.reset();
        outputInPlace(utf8FromWide(path));
        return {};
    }
    const DWORD code = ::GetLastError();
    FileWriteResult result =
        renameUnsupported(code) ? writeInPlace(calls, path, data, size) : failure(errnoFromWin32(code));
    calls.remove(tmp.c_str());
    if (result.ok()) outputInPlace(utf8FromWide(path));
    return result;
}

FileWriteResult replaceFileContents(const std::wstring& path, const uint8_t* data, size_t size,
                                    const WinNewFileCalls& calls) {
    if (path.empty()) return failure(ENOENT);
    std::wstring tmp;
    std::optional<RemoveOnInterrupt> tmpNoted;
    if (FileWriteResult r = writeTemporary(calls, path, data, size, &tmp, &tmpNoted); !r) return r;
    InterruptHold hold;
    // ReplaceFileW needs an existing target; a missing one is simply moved
    // in, and one that appeared meanwhile is replaced after all.
    FileWriteResult result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (calls.replace(path.c_str(), tmp.c_str())) return {};
        DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) {
            if (calls.moveNoReplace(tmp.c_str(), path.c_str())) return {};
            code = ::GetLastError();
            if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) continue;
        }
        result = failure(errnoFromWin32(code));
        break;
    }
    if (result.ok()) result = failure(EBUSY);
    calls.remove(tmp.c_str());
    return result;
}

FileWriteResult replaceFileKeepingBackupW(const std::wstring& path, const uint8_t* data, size_t size,
                                          const std::wstring& backup, const WinNewFileCalls& calls) {
    if (path.empty() || backup.empty()) return failure(ENOENT);
    PendingOutput pending(utf8FromWide(path));
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) return failure(errnoFromWin32(code));
        return createNewFileW(path, data, size, calls);
    }
    // A symbolic link or junction at the name: ReplaceFileW would replace
    // the link, and the file it names is not the program's to write.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return failure(ELOOP);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return failure(EISDIR);
    const DWORD backupAttributes = ::GetFileAttributesW(backup.c_str());
    if (backupAttributes != INVALID_FILE_ATTRIBUTES &&
        (backupAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
        return failure(EEXIST);

    // The previous version first: once the new one is in place, the old
    // bytes are safe beside it.
    std::vector<uint8_t> previous;
    if (const int error = readWhole(path, &previous); error != 0) return failure(error);
    if (FileWriteResult r = replaceFileContents(backup, previous.data(), previous.size(), calls); !r.ok()) return r;
    FileWriteResult r = replaceFileContents(path, data, size, calls);
    if (r.ok()) outputInPlace(utf8FromWide(path));
    return r;
}

}  // namespace vx31
