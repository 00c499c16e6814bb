// SPDX-License-Identifier: Apache-2.0
#include "data/CsvLines.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/SystemServices.h"

namespace vx31 {

namespace {
// Bytes 0x0A in [p, end): sixteen at a time, the matches (-1 each) summed
// in byte lanes for up to 255 rounds and then added up.
size_t countLineFeedBytes(const uint8_t* p, const uint8_t* end) {
    size_t n = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8(0x0A);
    while (end - p >= 16) {
        const size_t blocks = std::min<size_t>(static_cast<size_t>(end - p) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (size_t b = 0; b < blocks; ++b, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lf));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        n += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < end; ++p) n += *p == 0x0A;
    return n;
}

}  // namespace

// The file system opens the file as it opens one to read whole: without
// blocking on a FIFO, and refused unless it is a regular file within the
// limit, before a byte is read.
std::unique_ptr<CsvFile> openCsvFile(FileSystem& files, const std::u16string& path, size_t maxBytes,
                                     size_t bufferBytes) {
    auto file = files.openFile(path, maxBytes);
    if (!file) return nullptr;
    return std::unique_ptr<CsvFile>(new CsvFile(std::move(file), bufferBytes));
}

// One byte more than the file, so that the first fill also sees its end.
CsvFile::CsvFile(std::unique_ptr<FileReader> file, size_t bufferBytes)
    : file_(std::move(file)), longLine_(std::max<size_t>(bufferBytes, 16) / 16) {
    const size_t size = static_cast<size_t>(file_->size());
    buffer_.resize(std::min(size + 1, std::max<size_t>(bufferBytes, 16)));  // on failure the first fill fails
}

CsvFile::~CsvFile() = default;

ptrdiff_t CsvFile::read(uint8_t* out, size_t size) { return file_->read(out, size); }

bool CsvFile::rewind() {
    if (holdsWhole_) return true;  // the next pass reads the buffer
    return file_->rewind();
}

CsvLines::CsvLines(const uint8_t* data, size_t size) : data_(data), end_(size) {}

CsvLines::CsvLines(CsvFile& file) : data_(file.buffer_.data()), file_(&file) {
    if (file.holdsWhole_) {
        end_ = file.whole_;
        atEnd_ = true;
    }
}

CsvLines::~CsvLines() = default;

bool CsvLines::fill(size_t wanted) {
    if (end_ - pos_ >= wanted || !file_ || failed_ || atEnd_) return false;
    auto& buffer = file_->buffer_;
    // Keep the unread bytes, moved to the front.
    const size_t kept = end_ - pos_;
    if (pos_ > 0) {
        std::memmove(buffer.data(), buffer.data() + pos_, kept);
        fromFileStart_ = false;
    }
    pos_ = 0;
    end_ = kept;
    const size_t need = std::max(wanted, kept + file_->longLine_);
    if (buffer.size() < need && !buffer.resize(std::max(need, 2 * buffer.size())) && !buffer.resize(need)) {
        failed_ = true;
        return false;
    }
    data_ = buffer.data();
    bool added = false;
    while (end_ < buffer.size()) {
        const ptrdiff_t n = file_->read(buffer.data() + end_, buffer.size() - end_);
        if (n < 0) {
            failed_ = true;
            break;
        }
        if (n == 0) {
            atEnd_ = true;
            if (fromFileStart_) {  // the whole file is in the buffer: keep it
                file_->whole_ = end_;
                file_->holdsWhole_ = true;
            }
            break;
        }
        end_ += static_cast<size_t>(n);
        added = true;
    }
    return added;
}

bool CsvLines::peek(size_t count, const uint8_t*& bytes, size_t& size) {
    fill(count);
    bytes = data_ + pos_;
    size = std::min(count, end_ - pos_);
    return !failed_;
}

void CsvLines::skip(size_t count) {
    fill(count);
    pos_ += std::min(count, end_ - pos_);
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
        if (file_ && !failed_ && !atEnd_ && window >= file_->longLine_) {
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
            n += countLineFeedBytes(data_ + pos_, data_ + end_);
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
