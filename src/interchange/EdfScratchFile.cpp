/*
 * Gives an EDF file a temporary path to be written under and reads it back whole as bytes, backed
 * by anonymous memory or else by a private directory; the destructor releases either. If neither
 * can be had, the path stays empty and contents() returns nullopt.
 */
#include "interchange/EdfScratchFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vx31 {

EdfScratchFile::EdfScratchFile(bool useMemory) {
    if (useMemory) {
        fd_ = ::memfd_create("vx31-edf", MFD_CLOEXEC);
        if (fd_ >= 0) {
            path_ = "/proc/self/fd/" + std::to_string(fd_);
            if (::access(path_.c_str(), W_OK) == 0) return;  // /proc is mounted
            ::close(fd_);
            // Otherwise the destructor would close this number again, perhaps by then another open
            // file.
            fd_ = -1;
            path_.clear();
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vx31-edf-XXXXXX";
    if (::mkdtemp(pattern.data())) {  // created with mode 0700
        dir_ = pattern;
        path_ = dir_ + "/part.edf";
    }
}

EdfScratchFile::~EdfScratchFile() {
    if (fd_ >= 0) ::close(fd_);
    // Set only by the directory fallback; rmdir needs the directory empty, so the file goes first.
    if (!dir_.empty()) {
        ::unlink(path_.c_str());
        ::rmdir(dir_.c_str());
    }
}

std::optional<std::vector<uint8_t>> EdfScratchFile::contents() const {
    if (path_.empty()) return std::nullopt;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<uint8_t>> bytes;
    if (::fstat(fd, &st) == 0 && st.st_size >= 0) {
        std::vector<uint8_t> b(static_cast<size_t>(st.st_size));
        size_t got = 0;
        // pread may return less than asked: of 100 bytes, 60 and then 40 from offset 60. An early
        // end or error yields nullopt, never a truncated file.
        while (got < b.size()) {
            const ssize_t n = ::pread(fd, b.data() + got, b.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got == b.size()) bytes = std::move(b);
    }
    ::close(fd);
    return bytes;
}

}  // namespace vx31
