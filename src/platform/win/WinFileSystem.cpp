// SPDX-License-Identifier: Apache-2.0
#include "platform/win/WinFileSystem.h"

#include <windows.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/SystemError.h"
#include "platform/Wildcard.h"
#include "platform/win/WinSystemError.h"
#include "platform/win/WinText.h"

namespace vx31 {

namespace {

// Provides the file services on Win32's wide-character calls. Paths are converted with toWide, and
// regular files are opened for reading through openRegular, whose handle, once the size is
// accepted, belongs to a WinFileReader or is closed by readFileHead itself. Folder searches turn
// find records into DirEntry values with entryFor. Failures come back as an empty result or, where
// the cause is passed on, as an errno number translated from the Win32 code. A file lock lasts as
// long as the WinFileLock object that lockFile hands out, so the caller must keep it while it
// needs the lock.
class WinFileLock : public FileLock {
public:
    explicit WinFileLock(HANDLE h) : h_(h) {}
    ~WinFileLock() override { ::CloseHandle(h_); }  // closing the handle ends the lock
    WinFileLock(const WinFileLock&) = delete;
    WinFileLock& operator=(const WinFileLock&) = delete;

private:
    HANDLE h_;
};

// Opens a regular file for reading. Anything else that CreateFileW can open
// by name — a folder (refused without backup semantics), a pipe, a console,
// a device such as NUL or COM1 — is refused, so a scan never blocks on it.
HANDLE openRegular(std::u16string_view path, uint64_t* size) {
    // The share flags let other programs write, rename or delete the file meanwhile; without
    // FILE_SHARE_WRITE the open itself would fail while another program has it open for writing.
    const HANDLE h =
        ::CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return h;
    LARGE_INTEGER n{};
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileSizeEx(h, &n) || n.QuadPart < 0) {
        ::CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    *size = static_cast<uint64_t>(n.QuadPart);
    return h;
}

// ReadFile in pieces a DWORD can count; -1 on an error.
ptrdiff_t readSome(HANDLE h, uint8_t* out, size_t count) {
    // A bare cast of 4 GiB would give 0, and a read of 0 bytes looks like the end of the file. The
    // result may be shorter than asked, so callers have to loop.
    const DWORD want = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
    DWORD got = 0;
    if (!::ReadFile(h, out, want, &got, nullptr)) return -1;
    return static_cast<ptrdiff_t>(got);
}

class WinFileReader : public FileReader {
public:
    WinFileReader(HANDLE h, uint64_t size, size_t maxBytes) : h_(h), size_(size), maxBytes_(maxBytes) {}
    ~WinFileReader() override { ::CloseHandle(h_); }
    WinFileReader(const WinFileReader&) = delete;
    WinFileReader& operator=(const WinFileReader&) = delete;

    uint64_t size() const override { return size_; }
    ptrdiff_t read(uint8_t* out, size_t count) override {
        const ptrdiff_t n = readSome(h_, out, count);
        if (n < 0) return -1;
        readSoFar_ += static_cast<size_t>(n);
        // With a limit of 100 and a file of 90 bytes at opening, growth to 120 makes the read that
        // passes 100 fail, and later reads fail too until rewind().
        if (readSoFar_ > maxBytes_) return -1;  // grew while being read
        return n;
    }
    bool rewind() override {
        // Without the reset a second pass over 60 bytes under a limit of 100 would count 120 and
        // fail.
        readSoFar_ = 0;
        LARGE_INTEGER zero{};
        return ::SetFilePointerEx(h_, zero, nullptr, FILE_BEGIN) != 0;
    }

private:
    HANDLE h_;
    uint64_t size_;
    size_t maxBytes_;
    size_t readSoFar_ = 0;
};

// dwReserved0 holds the reparse tag only when the attribute is set, hence the order. Other reparse
// points count as ordinary entries.
bool isLink(const WIN32_FIND_DATAW& d) {
    return (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (d.dwReserved0 == IO_REPARSE_TAG_SYMLINK || d.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

// An entry as the search found it. A symbolic link or junction is described
// by its target, as on POSIX, and marked, so that callers that must not
// follow links (the SD card import) can skip it; a dangling one is left out.
std::optional<DirEntry> entryFor(const std::wstring& folder, const WIN32_FIND_DATAW& d) {
    DirEntry e;
    e.name = fromWide(d.cFileName);
    e.isTemporary = (d.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY) != 0;
    if (!isLink(d)) {
        e.isDirectory = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The cast comes before the shift because a DWORD has 32 bits: high 1 and low 5 give
        // 4294967301.
        e.size = e.isDirectory ? 0 : (static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
        return e;
    }
    e.isSymbolicLink = true;
    // Access 0 is enough to query attributes, and backup semantics are needed to open a folder.
    // The name is appended directly, so folder must end in a separator or be empty.
    const HANDLE h =
        ::CreateFileW((folder + d.cFileName).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    if (!ok) return std::nullopt;
    e.isDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    e.size = e.isDirectory ? 0 : (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return e;
}

}  // namespace

std::u16string WinFileSystem::currentDirectory() {
    // With no buffer the call returns the length including the final null, afterwards the length
    // without it: 8, then 7 for C:\Temp. A second result of n or more means the directory changed
    // to a longer one in between.
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return {};
    std::wstring buf(n, L'\0');
    const DWORD got = ::GetCurrentDirectoryW(n, buf.data());
    if (got == 0 || got >= n) return {};
    buf.resize(got);
    return fromWide(buf);
}

std::u16string WinFileSystem::systemDirectory() {
    wchar_t buf[MAX_PATH + 1] = {};
    const UINT n = ::GetSystemDirectoryW(buf, MAX_PATH + 1);
    return n == 0 || n > MAX_PATH ? std::u16string() : fromWide(std::wstring_view(buf, n));
}

std::vector<DirEntry> WinFileSystem::findFiles(std::u16string_view pattern) {
    std::vector<DirEntry> out;
    const std::wstring wide = toWide(pattern);
    const std::wstring folder = folderWithSeparator(wide);
    const std::wstring last = wide.substr(folder.size());
    const bool wild = last.find_first_of(L"*?") != std::wstring::npos;

    // The search lists every entry and the names are matched here: the
    // system's own matching also tries the short 8.3 names, so "*.VMR" would
    // find "data.VMRX" through its short name DATA~1.VMR.
    WIN32_FIND_DATAW d{};
    // A name without wildcards is looked up directly and gives at most one entry, since the loop
    // then ends after one pass.
    const std::wstring search = wild ? folder + L"*" : wide;
    const HANDLE h = ::FindFirstFileExW(search.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr,
                                        FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        if (wild && !matchWildcard(fromWide(last), fromWide(d.cFileName))) continue;
        if (auto e = entryFor(folder, d)) out.push_back(*e);
    } while (wild && ::FindNextFileW(h, &d));
    ::FindClose(h);
    return out;
}

FolderListing WinFileSystem::listFolder(std::u16string_view folder) {
    FolderListing listing;
    const std::wstring search = folderWithSeparator(toWide(folder) + L"\\") + L"*";
    WIN32_FIND_DATAW d{};
    const HANDLE h = ::FindFirstFileExW(search.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr,
                                        FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) {
        // A drive's root holds no "." and may hold nothing at all.
        const DWORD code = ::GetLastError();
        // A missing folder gives ERROR_PATH_NOT_FOUND instead, and so is reported.
        if (code != ERROR_FILE_NOT_FOUND) listing.error = errnoFromWin32(code);
        return listing;
    }
    const std::wstring prefix = search.substr(0, search.size() - 1);
    do {
        const std::wstring name = d.cFileName;
        if (name == L"." || name == L"..") continue;
        if (auto e = entryFor(prefix, d)) listing.entries.push_back(*e);
    } while (::FindNextFileW(h, &d));
    // The search ends with ERROR_NO_MORE_FILES; anything else cut it short.
    if (const DWORD code = ::GetLastError(); code != ERROR_NO_MORE_FILES) listing.error = errnoFromWin32(code);
    ::FindClose(h);
    return listing;
}

// Creates the last folder of the path alone: its parent must exist, and a folder already there
// counts as a failure.
bool WinFileSystem::createDirectory(std::u16string_view path) {
    if (::CreateDirectoryW(toWide(path).c_str(), nullptr)) return true;
    // Callers name the cause from errno, as after mkdir() on POSIX.
    errno = errnoFromWin32(::GetLastError());
    return false;
}

// True for folders as well, and for a link whose target is gone, as the attributes are the link's
// own.
bool WinFileSystem::fileExists(std::u16string_view path) {
    return ::GetFileAttributesW(toWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::vector<uint8_t>> WinFileSystem::readFile(std::u16string_view path, size_t maxBytes) {
    uint64_t size = 0;
    const HANDLE h = openRegular(path, &size);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    if (size > maxBytes) {
        ::CloseHandle(h);
        return std::nullopt;
    }
    // The reader owns h from here on, so the returns below must not close it.
    WinFileReader reader(h, size, maxBytes);
    std::vector<uint8_t> data(static_cast<size_t>(size));
    size_t got = 0;
    for (;;) {
        // A 10-byte file is read in full, the buffer grows to 65546, the next read returns 0 and
        // the final resize cuts back to 10. For an empty file the growth comes first, so a read of
        // 0 bytes is never asked for.
        if (got == data.size()) data.resize(got + 65536);  // the file grew: read on to find out how far
        const ptrdiff_t n = reader.read(data.data() + got, data.size() - got);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    return data;
}

std::unique_ptr<FileReader> WinFileSystem::openFile(std::u16string_view path, size_t maxBytes) {
    uint64_t size = 0;
    const HANDLE h = openRegular(path, &size);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    if (size > maxBytes) {
        ::CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<WinFileReader>(h, size, maxBytes);
}

// There is no size limit, since at most count bytes are read; a shorter file gives a shorter
// result, and an empty one an empty vector rather than nullopt.
std::optional<std::vector<uint8_t>> WinFileSystem::readFileHead(std::u16string_view path, size_t count) {
    uint64_t size = 0;
    const HANDLE h = openRegular(path, &size);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<uint8_t> data(count);
    size_t got = 0;
    while (got < count) {
        const ptrdiff_t n = readSome(h, data.data() + got, count - got);
        if (n < 0) {
            ::CloseHandle(h);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::CloseHandle(h);
    data.resize(got);
    return data;
}

FileWriteResult WinFileSystem::writeNewFileDetailed(std::u16string_view path, const std::vector<uint8_t>& bytes) {
    return createNewFileW(toWide(path), bytes.data(), bytes.size(), *newFileCalls_);
}

FileWriteResult WinFileSystem::replaceFileKeepingBackup(std::u16string_view path, const std::vector<uint8_t>& bytes,
                                                        std::u16string_view backup) {
    return replaceFileKeepingBackupW(toWide(path), bytes.data(), bytes.size(), toWide(backup), *newFileCalls_);
}

FileLockResult WinFileSystem::lockFile(std::u16string_view lockPath, int waitMilliseconds) {
    FileLockResult out;
    // Shared for everything, so that a waiting program can open it; a link
    // or junction at the name is opened as itself, never followed.
    const HANDLE h = ::CreateFileW(toWide(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        out.state = FileLockResult::State::Failed;
        out.error = errnoFromWin32(::GetLastError());
        out.reason = systemErrorText(out.error);
        return out;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        // The zeroed offset with a length of 1 locks the file's first byte, which all programs
        // sharing the lock must agree on; Win32 allows this even if the file is empty. A second
        // handle in the same process is kept out too.
        OVERLAPPED at{};
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            out.state = FileLockResult::State::Locked;
            out.lock = std::make_unique<WinFileLock>(h);
            return out;
        }
        // Saved at once, because CloseHandle may overwrite the last error.
        const DWORD code = ::GetLastError();
        if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
            ::CloseHandle(h);
            out.state = (code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION)
                            ? FileLockResult::State::Unsupported
                            : FileLockResult::State::Failed;
            out.error = errnoFromWin32(code);
            out.reason = systemErrorText(out.error);
            return out;
        }
        // Checked after the attempt, so a wait of 0 still tries once. With 12, and sleeps of
        // exactly 5 ms, tries fall at 0, 5, 10 and 15, and a last one that fails ends in Busy.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::CloseHandle(h);
            out.state = FileLockResult::State::Busy;
            return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace vx31
