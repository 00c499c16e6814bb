#pragma once
// The lines of a CSV measurement file, one after another, from memory or
// straight from the file through one read buffer of at most 16 MB, so that
// reading a large file costs that buffer instead of the file's size. A file
// that fits the buffer is read once and kept for the second pass. A line
// comes whole when it is shorter than a megabyte (the reader's fast path
// wants it so); a longer one comes in pieces cut where a character starts
// afresh, which the character decoder reads exactly as the unbroken line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextCodec.h"

namespace vx31 {

class CsvFile;

// An allocator that leaves new bytes uninitialised: the read buffer is
// written by read() before it is looked at, and zeroing megabytes first
// would cost as much as the parsing of many lines.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Line feeds are found as bytes in code page 932 and UTF-8 (0x0A is never
// part of a longer character there) and as whole 16-bit units in UTF-16.
class CsvLines {
public:
    // Lines of `size` bytes at `data`, which must outlive the reader.
    CsvLines(const uint8_t* data, size_t size);
    // Lines of an open file (see openCsvFile); reads from its start.
    explicit CsvLines(CsvFile& file);
    ~CsvLines();

    // The first bytes of the file (up to `count`), without consuming them.
    // False when the file cannot be read.
    bool peek(size_t count, const uint8_t*& bytes, size_t& size);
    // Consumes `count` bytes (fewer when the file is shorter).
    void skip(size_t count);

    void setEncoding(TextEncoding encoding) { encoding_ = encoding; unit_ = encoding == TextEncoding::Utf16Le ? 2 : 1; }

    // The next piece of text: a whole line with its line feed (`startsLine`
    // and `endsLine`), a piece of a long line, or the rest of the file after
    // the last line feed (`endsLine` false). False at the end or when the
    // file cannot be read (see failed()).
    bool next(const uint8_t*& piece, size_t& size, bool& startsLine, bool& endsLine);

    // Line feeds from here to the end (consumes everything).
    size_t countLineFeeds();

    bool failed() const { return failed_; }

private:
    // Reads until the buffer is full or the file ends, the buffer grown to
    // hold at least `wanted` unread bytes; false when no byte was added.
    bool fill(size_t wanted);
    size_t findLineFeed(size_t from) const;
    // The last place in the window before which a long line may be cut, or
    // pos_ when there is none.
    size_t lastCut() const;

    const uint8_t* data_ = nullptr;  // window of unread bytes is data_[pos_, end_)
    size_t pos_ = 0, end_ = 0;
    size_t unit_ = 1;
    TextEncoding encoding_ = TextEncoding::Cp932;
    bool atLineStart_ = true;
    bool atEnd_ = false;  // the file has no more bytes
    CsvFile* file_ = nullptr;
    bool fromFileStart_ = true;  // data_[0] is the file's first byte
    bool failed_ = false;
};

// The read buffer of a CSV file: the whole file up to this size.
constexpr size_t kCsvReadBufferBytes = size_t{16} << 20;

// A regular file opened for reading in pieces, no larger than `maxBytes`
// (checked before anything is read, and again while reading, should the file
// grow). Null when the file cannot be opened, is not a regular file or is
// too large. `bufferBytes` (at least 16) sizes the read buffer; lines of a
// sixteenth of it and longer come in pieces.
std::unique_ptr<CsvFile> openCsvFile(const std::u16string& path, size_t maxBytes,
                                     size_t bufferBytes = kCsvReadBufferBytes);

class CsvFile {
public:
    ~CsvFile();
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;

    // Up to `size` bytes; 0 at the end; -1 on an error or past the limit.
    ptrdiff_t read(uint8_t* out, size_t size);
    // Back to the first byte for another pass.
    bool rewind();

private:
    friend class CsvLines;
    friend std::unique_ptr<CsvFile> openCsvFile(const std::u16string& path, size_t maxBytes, size_t bufferBytes);
    CsvFile(int fd, size_t maxBytes, size_t size, size_t bufferBytes);
    int fd_;
    size_t maxBytes_;
    size_t longLine_;  // lines this long come in pieces
    size_t readSoFar_ = 0;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> buffer_;  // shared by the passes
    size_t whole_ = 0;             // bytes of the whole file held in buffer_
    bool holdsWhole_ = false;
};

}  // namespace vx31
