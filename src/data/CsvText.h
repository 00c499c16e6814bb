// SPDX-License-Identifier: Apache-2.0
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

// leadingNumber for an ASCII field, with the usual "-ddd.ddddd" read inline:
// its digits form an integer below 2^53 and one correctly rounded division
// by an exact power of ten gives the double that from_chars gives.
inline float leadingNumberAscii(std::string_view f) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = f.data();
    const char* const end = p + f.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    uint64_t m = 0;
    int digits = 0, fraction = 0;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits)
        m = m * 10 + static_cast<unsigned>(*p - '0');
    if (p != end && *p == '.') {
        for (++p; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits, ++fraction) {
            m = m * 10 + static_cast<unsigned>(*p - '0');
        }
    }
    if (p != end || digits == 0 || digits > 15) return leadingNumber(f);  // anything else
    const float v = static_cast<float>(static_cast<double>(m) / kPowersOfTen[fraction]);
    return negative ? -v : v;
}

// leadingDigitsValue of the two ASCII characters at `p`.
inline int32_t twoDigitsValue(const char* p) {
    const unsigned a = static_cast<unsigned>(p[0] - '0'), b = static_cast<unsigned>(p[1] - '0');
    if (a >= 10) return 0;
    return b >= 10 ? static_cast<int32_t>(a) : static_cast<int32_t>(a * 10 + b);
}

}  // namespace vx31
