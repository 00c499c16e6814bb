#include "data/CsvLines.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/Text.h"

namespace vx31 {

namespace {
// Bytes asked of the file per read; a line longer than this grows the buffer.
constexpr size_t kReadBytes = size_t{1} << 20;
}  // namespace

// The file is opened the way PosixFileSystem::readFile opens it: without
// blocking on a FIFO, and refused unless it is a regular file within the
// limit, before a byte is read.
std::unique_ptr<CsvFile> openCsvFile(const std::u16string& path, size_t maxBytes) {
    const int fd = ::open(toUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<CsvFile>(new CsvFile(fd, maxBytes));
}

CsvFile::~CsvFile() { ::close(fd_); }

ptrdiff_t CsvFile::read(uint8_t* out, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, out, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        readSoFar_ += static_cast<size_t>(n);
        if (readSoFar_ > maxBytes_) return -1;  // grew while being read
        return n;
    }
}

bool CsvFile::rewind() {
    readSoFar_ = 0;
    return ::lseek(fd_, 0, SEEK_SET) == 0;
}

CsvLines::CsvLines(const uint8_t* data, size_t size) : data_(data), end_(size) {}

CsvLines::CsvLines(CsvFile& file) : file_(&file) {
    buffer_.resize(kReadBytes);
    data_ = buffer_.data();
}

CsvLines::~CsvLines() = default;

bool CsvLines::fill(size_t wanted) {
    if (end_ - pos_ >= wanted || !file_ || failed_ || atEnd_) return false;
    // Keep the unread bytes, moved to the front.
    const size_t kept = end_ - pos_;
    if (pos_ > 0) std::memmove(buffer_.data(), buffer_.data() + pos_, kept);
    pos_ = 0;
    end_ = kept;
    const size_t need = std::max(wanted, kept + kReadBytes / 2);
    if (buffer_.size() < need) buffer_.resize(std::max(need, 2 * buffer_.size()));
    data_ = buffer_.data();
    bool added = false;
    while (end_ - pos_ < wanted || end_ < buffer_.size()) {
        const ptrdiff_t n = file_->read(buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0) {
            failed_ = true;
            break;
        }
        if (n == 0) {
            atEnd_ = true;
            break;
        }
        end_ += static_cast<size_t>(n);
        added = true;
        if (end_ - pos_ >= wanted) break;
    }
    return added;
}

bool CsvLines::peek(size_t count, const uint8_t*& bytes, size_t& size) {
    fill(count);
    bytes = data_ + pos_;
    size = std::min(count, end_ - pos_);
    return !failed_;
}

size_t CsvLines::findLineFeed(size_t from) const {
    if (unit_ == 1) {
        const void* hit = std::memchr(data_ + from, 0x0A, end_ - from);
        return hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - data_) : end_;
    }
    for (size_t k = from; k + 1 < end_; k += 2) {
        if (data_[k] == 0x0A && data_[k + 1] == 0) return k;
    }
    return end_;
}

// Code page 932 starts afresh at a byte at or below 0x3F or at 0x7F (never
// the second byte of a character), UTF-8 at any ASCII byte, UTF-16 at any
// unit.
size_t CsvLines::lastCut() const {
    if (encoding_ == TextEncoding::Utf16Le) return pos_ + (end_ - pos_) / 2 * 2;
    for (size_t k = end_; k-- > pos_ + 1;) {
        const uint8_t b = data_[k];
        if (encoding_ == TextEncoding::Utf8 ? b < 0x80 : (b <= 0x3F || b == 0x7F)) return k;
    }
    return pos_;
}

bool CsvLines::next(const uint8_t*& piece, size_t& size, bool& startsLine, bool& endsLine) {
    if (pos_ >= end_ && !fill(1)) return false;
    size_t scanned = pos_;  // the bytes before hold no line feed
    for (;;) {
        const size_t lf = findLineFeed(scanned);
        startsLine = atLineStart_;
        if (lf + unit_ <= end_) {
            piece = data_ + pos_;
            size = lf + unit_ - pos_;
            endsLine = true;
            atLineStart_ = true;
            pos_ = lf + unit_;
            return true;
        }
        endsLine = false;
        const size_t window = end_ - pos_;
        if (file_ && !failed_ && !atEnd_ && window >= kReadBytes) {
            // A long line: hand out what may be cut off, keep the rest.
            const size_t cut = lastCut();
            if (cut > pos_) {
                piece = data_ + pos_;
                size = cut - pos_;
                atLineStart_ = false;
                pos_ = cut;
                return true;
            }
        }
        // Whole units scanned so far (UTF-16 keeps its alignment).
        const size_t searched = window / unit_ * unit_;
        if (!fill(window + 1)) {
            if (failed_ || window == 0) return false;
            piece = data_ + pos_;  // the rest after the last line feed
            size = window;
            atLineStart_ = false;
            pos_ = end_;
            return true;
        }
        scanned = pos_ + searched;
    }
}

size_t CsvLines::countLineFeeds() {
    size_t n = 0;
    for (;;) {
        if (unit_ == 1) {
            n += static_cast<size_t>(std::count(data_ + pos_, data_ + end_, static_cast<uint8_t>(0x0A)));
            pos_ = end_;
        } else {
            size_t k = pos_;
            for (; k + 1 < end_; k += 2) n += (data_[k] == 0x0A && data_[k + 1] == 0);
            pos_ = k;  // an odd last byte waits for its partner
        }
        if (!fill(end_ - pos_ + 1)) return n;
    }
}

}  // namespace vx31
