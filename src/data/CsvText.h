#pragma once
// Character-level reading of the CSV measurement file: the bytes, decoded in
// chunks (code page 932, UTF-8 or UTF-16 LE), are split into fields at commas
// and line feeds, CR LF counting as one line feed, and every field is cut to
// its first 30 characters. Nothing longer than a chunk is held in memory, so
// a file with a very long line costs no more than one with short lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"

namespace vx31 {

constexpr size_t kCsvFieldLimit = 30;

// Decodes `size` bytes (after any byte-order mark) into UTF-16 units, one
// chunk per call of next().
class TextUnitStream {
public:
    TextUnitStream(const uint8_t* data, size_t size, TextEncoding encoding)
        : data_(data), size_(size), encoding_(encoding) {}
    // The next units; empty at the end.
    std::u16string_view next();

private:
    void appendCp932Run();
    void appendUtf8Run();

    const uint8_t* data_;
    size_t size_;
    TextEncoding encoding_;
    size_t pos_ = 0;
    std::u16string chunk_;
};

// Splits UTF-16 units into fields. The handler is called as
//   bool handler(int64_t line, int64_t column, std::u16string_view field, bool endsLine)
// for every field that a comma or line feed ends, and stops the split by
// returning false. Text after the last line feed never reaches it.
class FieldSplitter {
public:
    template <class Handler>
    bool feed(std::u16string_view units, Handler& handler) {
        for (const char16_t c : units) {
            if (pendingCr_) {
                pendingCr_ = false;
                if (c != u'\n') append(u'\r');
            }
            if (c == u',') {
                if (!handler(line_, column_, std::u16string_view(field_, length_), false)) return false;
                length_ = 0;
                ++column_;
            } else if (c == u'\n') {
                if (!handler(line_, column_, std::u16string_view(field_, length_), true)) return false;
                length_ = 0;
                column_ = 0;
                ++line_;
            } else if (c == u'\r') {
                pendingCr_ = true;
            } else {
                append(c);
            }
        }
        return true;
    }

    // Runs the whole stream through the handler.
    template <class Handler>
    bool run(TextUnitStream& stream, Handler& handler) {
        for (std::u16string_view chunk = stream.next(); !chunk.empty(); chunk = stream.next()) {
            if (!feed(chunk, handler)) return false;
        }
        return true;
    }

    int64_t line() const { return line_; }

private:
    void append(char16_t c) {
        if (length_ < kCsvFieldLimit) field_[length_++] = c;
    }

    int64_t line_ = 0;
    int64_t column_ = 0;
    char16_t field_[kCsvFieldLimit] = {};
    size_t length_ = 0;
    bool pendingCr_ = false;
};

// Decimal value of the leading digits of `text` (0 when it starts otherwise).
// The 8-bit forms read ASCII fields, which the reader takes straight from the
// bytes of a code page 932 or UTF-8 file.
int32_t leadingDigitsValue(std::u16string_view text);
int32_t leadingDigitsValue(std::string_view text);

// The leading decimal number of a field as a float: optional blanks, sign,
// digits with an optional full stop and exponent; 0 when there is none.
// Values beyond the float range become infinities. The number is rounded to
// double first and then to float, as the file has always been read.
float leadingNumber(std::u16string_view text);
float leadingNumber(std::string_view text);

}  // namespace vx31
