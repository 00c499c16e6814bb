// SPDX-License-Identifier: Apache-2.0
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
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/TextCodec.h"

namespace vx31 {

class CsvFile;
class FileReader;
class FileSystem;

// The read buffer. It grows with realloc, which moves a large block by
// remapping its pages instead of copying, so growing for a very long line
// never holds the old and the new block at once; new bytes are not zeroed
// (read() writes them before they are looked at).
class ReadBuffer {
public:
    ReadBuffer() = default;
    ~ReadBuffer() { std::free(data_); }
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;

    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    // Keeps the first bytes; false (buffer unchanged) when memory runs out.
    bool resize(size_t size) {
        void* grown = std::realloc(data_, size);
        if (!grown) return false;
        data_ = static_cast<uint8_t*>(grown);
        size_ = size;
        return true;
    }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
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

    void setEncoding(TextEncoding encoding) {
        encoding_ = encoding;
        unit_ = encoding == TextEncoding::Utf16Le ? 2 : 1;
    }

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

// A regular file opened through the file system for reading in pieces, no
// larger than `maxBytes` (checked before anything is read, and again while
// reading, should the file grow). Null when the file cannot be opened, is
// not a regular file or is too large. `bufferBytes` (at least 16) sizes the
// read buffer; lines of a sixteenth of it and longer come in pieces.
std::unique_ptr<CsvFile> openCsvFile(FileSystem& files, const std::u16string& path, size_t maxBytes,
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
    friend std::unique_ptr<CsvFile> openCsvFile(FileSystem& files, const std::u16string& path, size_t maxBytes,
                                                size_t bufferBytes);
    CsvFile(std::unique_ptr<FileReader> file, size_t bufferBytes);
    std::unique_ptr<FileReader> file_;
    size_t longLine_;    // lines this long come in pieces
    ReadBuffer buffer_;  // shared by the passes
    size_t whole_ = 0;   // bytes of the whole file held in buffer_
    bool holdsWhole_ = false;
};

}  // namespace vx31
