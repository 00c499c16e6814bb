// SPDX-License-Identifier: Apache-2.0
#include "platform/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <thread>

#include "platform/SystemError.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

std::string u8(std::u16string_view p) { return pathToNative(p); }

class PosixFileLock : public FileLock {
public:
    explicit PosixFileLock(int fd) : fd_(fd) {}
    ~PosixFileLock() override { ::close(fd_); }  // closing the descriptor ends the flock
    PosixFileLock(const PosixFileLock&) = delete;
    PosixFileLock& operator=(const PosixFileLock&) = delete;

private:
    int fd_;
};

class PosixFileReader : public FileReader {
public:
    PosixFileReader(int fd, uint64_t size, size_t maxBytes) : fd_(fd), size_(size), maxBytes_(maxBytes) {}
    ~PosixFileReader() override { ::close(fd_); }
    PosixFileReader(const PosixFileReader&) = delete;
    PosixFileReader& operator=(const PosixFileReader&) = delete;

    uint64_t size() const override { return size_; }
    ptrdiff_t read(uint8_t* out, size_t count) override {
        for (;;) {
            const ssize_t n = ::read(fd_, out, count);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            readSoFar_ += static_cast<size_t>(n);
            if (readSoFar_ > maxBytes_) return -1;  // grew while being read
            return n;
        }
    }
    bool rewind() override {
        readSoFar_ = 0;
        return ::lseek(fd_, 0, SEEK_SET) == 0;
    }

private:
    int fd_;
    uint64_t size_;
    size_t maxBytes_;
    size_t readSoFar_ = 0;
};

}  // namespace

std::u16string PosixFileSystem::currentDirectory() {
    std::string buf(PATH_MAX + 1, '\0');
    if (!::getcwd(buf.data(), buf.size())) return {};
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return pathFromNative(buf);
}

std::u16string PosixFileSystem::systemDirectory() { return u"/usr/lib"; }

namespace {

// A symbolic link is described by its target and marked, so that callers
// that must not follow links (the SD card import) can skip it. A link whose
// target is missing is still an entry of the folder: listed and marked as
// such, so that whoever counts a folder's entries counts it.
std::optional<DirEntry> entryFor(const std::string& folder8, const std::string& name) {
    const std::string full = folder8 + "/" + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0) return std::nullopt;
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(full.c_str(), &st) != 0) {
        DirEntry dangling{pathFromNative(name), false, false};
        dangling.isSymbolicLink = true;
        dangling.targetMissing = true;
        return dangling;
    }
    DirEntry e{pathFromNative(name), S_ISDIR(st.st_mode), false};
    e.isSymbolicLink = link;
    e.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    return e;
}

// The entries of `folder8` whose names `keep` accepts; the errno of a
// folder that cannot be opened or read to its end, else 0.
template <class Keep>
int readFolder(const std::string& folder8, Keep keep, std::vector<DirEntry>& out) {
    DIR* dir = ::opendir(folder8.c_str());
    if (!dir) return errno;
    int error = 0;
    for (;;) {
        // readdir tells its end and its failure apart only through errno.
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d) {
            error = errno;
            break;
        }
        const std::string name = d->d_name;
        if (!keep(name)) continue;
        if (auto e = entryFor(folder8, name)) out.push_back(*e);
    }
    ::closedir(dir);
    return error;
}

}  // namespace

std::vector<DirEntry> PosixFileSystem::findFiles(std::u16string_view pattern) {
    std::vector<DirEntry> out;
    const auto slash = pattern.find_last_of(u'/');
    const std::u16string folder(slash == std::u16string_view::npos ? u"." : pattern.substr(0, slash == 0 ? 1 : slash));
    const std::u16string_view last = slash == std::u16string_view::npos ? pattern : pattern.substr(slash + 1);
    const bool wild = last.find_first_of(u"*?") != std::u16string_view::npos;
    const std::string folder8 = u8(folder);

    if (!wild) {
        // An exact path: the entry itself, as a directory search for a
        // name without wildcards returns it.
        if (auto e = entryFor(folder8, u8(last))) out.push_back(*e);
        return out;
    }
    readFolder(
        folder8, [&](const std::string& name) { return matchWildcard(last, pathFromNative(name)); }, out);
    return out;
}

FolderListing PosixFileSystem::listFolder(std::u16string_view folder) {
    FolderListing listing;
    listing.error = readFolder(
        u8(folder), [](const std::string& name) { return name != "." && name != ".."; }, listing.entries);
    return listing;
}

bool PosixFileSystem::createDirectory(std::u16string_view path) { return ::mkdir(u8(path).c_str(), 0777) == 0; }

// Every open for reading is non-blocking: a named pipe among the files
// (a card with a Unix filesystem, a hostile folder) would otherwise wait for
// a writer forever before the regular-file test could refuse it. For regular
// files the flag changes nothing.
bool PosixFileSystem::fileExists(std::u16string_view path) { return ::access(u8(path).c_str(), F_OK) == 0; }

std::optional<std::vector<uint8_t>> PosixFileSystem::readFile(std::u16string_view path, size_t maxBytes) {
    const int fd = ::open(u8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {  // grew while reading
            ::close(fd);
            return std::nullopt;
        }
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    return data;
}

std::unique_ptr<FileReader> PosixFileSystem::openFile(std::u16string_view path, size_t maxBytes) {
    const int fd = ::open(u8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixFileReader>(fd, static_cast<uint64_t>(st.st_size), maxBytes);
}

std::optional<std::vector<uint8_t>> PosixFileSystem::readFileHead(std::u16string_view path, size_t count) {
    const int fd = ::open(u8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, data.data() + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

FileWriteResult PosixFileSystem::writeNewFileDetailed(std::u16string_view path, const std::vector<uint8_t>& bytes) {
    return createNewFile(u8(path), bytes.data(), bytes.size(), *newFileCalls_);
}

FileWriteResult PosixFileSystem::replaceFileKeepingBackup(std::u16string_view path, const std::vector<uint8_t>& bytes,
                                                          std::u16string_view backup) {
    return replaceFile(u8(path), bytes.data(), bytes.size(), u8(backup), *newFileCalls_);
}

FileLockResult PosixFileSystem::lockFile(std::u16string_view lockPath, int waitMilliseconds) {
    FileLockResult out;
    const int fd = ::open(u8(lockPath).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        out.state = FileLockResult::State::Failed;
        out.error = errno;
        out.reason = systemErrorText(out.error);
        return out;
    }
    // flock, not fcntl: a process's fcntl locks end when it closes any
    // descriptor of the file, which a reader in the same process would do.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            out.state = FileLockResult::State::Locked;
            out.lock = std::make_unique<PosixFileLock>(fd);
            return out;
        }
        const int e = errno;
        if (e == EINTR) continue;
        if (e != EWOULDBLOCK) {
            // FAT and exFAT through FUSE, some shares: no locks at all.
            ::close(fd);
            out.state = (e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS || e == EINVAL)
                            ? FileLockResult::State::Unsupported
                            : FileLockResult::State::Failed;
            out.error = e;
            out.reason = systemErrorText(e);
            return out;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            out.state = FileLockResult::State::Busy;
            out.error = e;
            return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace vx31
