// SPDX-License-Identifier: Apache-2.0
#include "platform/NewFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "platform/InterruptedWrites.h"
#include "platform/SystemError.h"

namespace vx31 {

namespace {

int sysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t sysWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int sysFsync(int fd) { return ::fsync(fd); }
int sysClose(int fd) { return ::close(fd); }
int sysLink(const char* from, const char* to) { return ::link(from, to); }
int sysUnlink(const char* path) { return ::unlink(path); }
int sysRename(const char* from, const char* to) { return ::rename(from, to); }

int sysRenameNoReplace(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#elif defined(SYS_renameat2)
    // glibc before 2.28 has no wrapper; the kernel call is the same.
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1u /* RENAME_NOREPLACE */));
#else
    errno = ENOSYS;
    return -1;
#endif
}

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr const char* kTempPrefix = ".vx31-";
constexpr const char* kTempSuffix = ".part";

FileWriteResult failure(int error) {
    FileWriteResult r;
    r.error = error != 0 ? error : EIO;
    r.reason = r.error == EEXIST ? "exists already; not replaced" : systemErrorText(r.error);
    return r;
}

// Writes everything or returns the errno of the failure. A write that makes
// no progress counts as a full medium rather than looping forever.
int writeAll(const NewFileCalls& calls, int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = calls.write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// Writes, flushes and closes `fd`; the errno of the first failure or 0.
int fillAndClose(const NewFileCalls& calls, int fd, const uint8_t* data, size_t size) {
    int error = writeAll(calls, fd, data, size);
    if (error == 0 && calls.fsync(fd) != 0) error = errno;
    if (calls.close(fd) != 0 && error == 0) error = errno;
    return error;
}

uint64_t unpredictable() {
    uint64_t v = 0;
    if (::getrandom(&v, sizeof v, 0) == static_cast<ssize_t>(sizeof v)) return v;
    static std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Refusals that mean "this file system cannot do that", as opposed to a
// failure of this particular write.
bool linkUnsupported(int e) { return e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EXDEV; }
bool renameUnsupported(int e) { return e == EINVAL || e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EXDEV; }

// The last resort where neither link nor an exclusive rename exists (FAT
// and exFAT through FUSE: EPERM and EINVAL). The final name is claimed by an
// exclusive empty file, and the complete, flushed temporary file is renamed
// over that claim: replacing one's own empty claim is safe, the bytes are on
// the medium only once, and the name never shows a part of them. A claim
// that is no longer the one made here (someone removed it and put a file of
// their own there) is left alone, as is anything else at the name.
FileWriteResult placeOverClaim(const NewFileCalls& calls, const std::string& tmp, const std::string& path) {
    const int fd = calls.open(path.c_str(), kCreateFlags, 0666);
    if (fd < 0) return failure(errno);
    RemoveOnInterrupt claimNoted(path);
    struct stat claim {};
    const bool known = ::fstat(fd, &claim) == 0;
    calls.close(fd);
    const auto stillOurs = [&] {
        struct stat now {};
        return known && ::lstat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_size == 0 &&
               now.st_dev == claim.st_dev && now.st_ino == claim.st_ino;
    };
    if (!stillOurs()) return failure(EEXIST);
    if (calls.rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        if (stillOurs()) calls.unlink(path.c_str());
        return failure(error);
    }
    claimNoted.release();  // the claim is the complete file now
    return {};
}

// Makes a temporary file in `path`'s folder and notes it for removal on an
// interrupt; the descriptor, or -1 with errno set.
int createTemporaryBeside(const NewFileCalls& calls, const std::string& path, std::string* tmp,
                          std::optional<RemoveOnInterrupt>* noted) {
    const std::string folder = folderOf(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%016llx%s", kTempPrefix, static_cast<unsigned long long>(unpredictable()),
                      kTempSuffix);
        *tmp = folder + name;
        // Made and noted in one step, so that a signal never leaves it
        // behind, nor removes a file of that name that is not ours.
        InterruptHold hold;
        const int fd = calls.open(tmp->c_str(), kCreateFlags, 0666);
        if (fd >= 0) {
            noted->emplace(*tmp);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Writes `data` to a new temporary file beside `target` and renames it over
// `target`. Used only for the files replaced on purpose.
FileWriteResult renameOver(const NewFileCalls& calls, const std::string& target, const uint8_t* data, size_t size) {
    std::string tmp;
    std::optional<RemoveOnInterrupt> tmpNoted;
    const int fd = createTemporaryBeside(calls, target, &tmp, &tmpNoted);
    if (fd < 0) return failure(errno);
    int error = fillAndClose(calls, fd, data, size);
    InterruptHold hold;
    if (error == 0 && calls.rename(tmp.c_str(), target.c_str()) == 0) {
        tmpNoted->release();
        return {};
    }
    if (error == 0) error = errno;
    calls.unlink(tmp.c_str());
    tmpNoted->release();
    return failure(error);
}

// The whole of a regular file that is no link, or an errno.
int readWhole(const std::string& path, std::vector<uint8_t>* out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0) break;
        out->insert(out->end(), buffer, buffer + n);
    }
    ::close(fd);
    return 0;
}
}  // namespace

const NewFileCalls& posixNewFileCalls() {
    static const NewFileCalls calls{sysOpen, sysWrite,           sysFsync,  sysClose,
                                    sysLink, sysRenameNoReplace, sysUnlink, sysRename};
    return calls;
}

bool isNewFileTemporaryName(const std::string& name) {
    const size_t prefix = std::strlen(kTempPrefix), suffix = std::strlen(kTempSuffix);
    if (name.size() != prefix + 16 + suffix) return false;
    if (name.compare(0, prefix, kTempPrefix) != 0 || name.compare(name.size() - suffix, suffix, kTempSuffix) != 0)
        return false;
    for (size_t k = prefix; k < prefix + 16; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(name[k]))) return false;
    return true;
}

FileWriteResult createNewFile(const std::string& path, const uint8_t* data, size_t size, const NewFileCalls& calls) {
    if (path.empty()) return failure(ENOENT);
    // Named as not written should the program be stopped before the file
    // is in place.
    PendingOutput pending(path);
    // Not a safety check (the placement below is): it spares writing a large
    // file only to find the name taken. A dangling link counts as taken.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return failure(EEXIST);

    std::string tmp;
    std::optional<RemoveOnInterrupt> tmpNoted;
    const int fd = createTemporaryBeside(calls, path, &tmp, &tmpNoted);
    if (fd < 0) return failure(errno);

    int error = fillAndClose(calls, fd, data, size);
    // Putting the file in place and forgetting the temporary file go
    // together: a signal in between would remove the output's only name
    // (after the rename) or call a complete file "not written".
    InterruptHold hold;
    FileWriteResult result;
    if (error != 0) {
        result = failure(error);
    } else if (calls.link(tmp.c_str(), path.c_str()) == 0) {
        // In place; the temporary name goes below.
    } else if (error = errno; !linkUnsupported(error)) {
        result = failure(error);
    } else if (calls.renameNoReplace(tmp.c_str(), path.c_str()) == 0) {
        tmpNoted->release();  // the temporary name is the target now
        outputInPlace(path);
        return result;
    } else if (error = errno; !renameUnsupported(error)) {
        result = failure(error);
    } else if (result = placeOverClaim(calls, tmp, path); result.ok()) {
        tmpNoted->release();
        outputInPlace(path);
        return result;
    }
    if (result.ok()) outputInPlace(path);
    calls.unlink(tmp.c_str());
    tmpNoted->release();
    return result;
}

FileWriteResult replaceFile(const std::string& path, const uint8_t* data, size_t size, const std::string& backup,
                            const NewFileCalls& calls) {
    if (path.empty() || backup.empty()) return failure(ENOENT);
    PendingOutput pending(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return failure(errno);
        return createNewFile(path, data, size, calls);
    }
    if (S_ISLNK(st.st_mode)) return failure(ELOOP);
    if (!S_ISREG(st.st_mode)) return failure(EISDIR);
    struct stat backupStat {};
    if (::lstat(backup.c_str(), &backupStat) == 0 && !S_ISREG(backupStat.st_mode)) return failure(EEXIST);

    // The previous version first: once the new one is in place, the old
    // bytes are safe beside it.
    std::vector<uint8_t> previous;
    if (const int error = readWhole(path, &previous); error != 0) return failure(error);
    if (FileWriteResult r = renameOver(calls, backup, previous.data(), previous.size()); !r.ok()) return r;
    FileWriteResult r = renameOver(calls, path, data, size);
    if (r.ok()) outputInPlace(path);
    return r;
}

}  // namespace vx31
