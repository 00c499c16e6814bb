// SPDX-License-Identifier: Apache-2.0
#include "data/CsvText.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "platform/Text.h"

namespace vx31 {

namespace {

// Units decoded per chunk, and the longest stretch of non-ASCII bytes handed
// to the code page converter at once.
constexpr size_t kChunkUnits = 1u << 15;
constexpr size_t kMaxRunBytes = 1u << 16;

bool isCp932Lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

std::u16string_view TextUnitStream::next() {
    chunk_.clear();
    if (encoding_ == TextEncoding::Utf16Le) {
        const size_t units = (size_ - pos_) / 2;
        const size_t n = units < kChunkUnits ? units : kChunkUnits;
        chunk_.resize(n);
        for (size_t k = 0; k < n; ++k) {
            chunk_[k] = static_cast<char16_t>(data_[pos_ + 2 * k] | (data_[pos_ + 2 * k + 1] << 8));
        }
        pos_ += 2 * n;
        return chunk_;
    }
    while (pos_ < size_ && chunk_.size() < kChunkUnits) {
        // Bytes below 0x80 are ASCII in all three byte encodings, code page
        // 932 included (ICU's windows-31j table alone swaps the controls
        // 0x1A, 0x1C and 0x7F, which Windows does not), and are most of a
        // measurement file.
        const uint8_t b = data_[pos_];
        if (b < 0x80) {
            chunk_.push_back(static_cast<char16_t>(b));
            ++pos_;
        } else if (encoding_ == TextEncoding::Utf8) {
            appendUtf8Run();
        } else {
            appendCp932Run();
        }
    }
    return chunk_;
}

// Decodes from a character boundary up to the next byte at or below 0x3F or
// 0x7F. Such a byte is never the second byte of a code page 932 character, so
// the converter starts afresh there exactly as it would have continued. A run
// without one is cut after a whole lead/trail pair.
void TextUnitStream::appendCp932Run() {
    size_t end = pos_;
    auto boundary = [&](size_t k) { return k >= size_ || data_[k] <= 0x3F || data_[k] == 0x7F; };
    while (!boundary(end) && end - pos_ < kMaxRunBytes) end += isCp932Lead(data_[end]) && !boundary(end + 1) ? 2 : 1;
    chunk_ += decodeCp932(reinterpret_cast<const char*>(data_ + pos_), end - pos_);
    pos_ = end;
}

// Decodes from a character boundary up to the next ASCII byte (or a byte that
// starts a sequence, for very long runs).
void TextUnitStream::appendUtf8Run() {
    size_t end = pos_;
    while (end < size_ && data_[end] >= 0x80 && end - pos_ < kMaxRunBytes) ++end;
    while (end < size_ && (data_[end] & 0xC0) == 0x80) ++end;
    chunk_ += fromUtf8(std::string_view(reinterpret_cast<const char*>(data_ + pos_), end - pos_));
    pos_ = end;
}

namespace {

template <class C>
int32_t digitsValue(std::basic_string_view<C> text) {
    int32_t v = 0;
    for (const C c : text) {
        if (c < C('0') || c > C('9')) break;
        v = v * 10 + (c - C('0'));
    }
    return v;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common field "ddd.ddddd" without exponent: when its digits form an
// integer below 2^53 and there are at most 22 after the full stop, integer
// and power of ten are exact doubles and one IEEE division rounds their
// quotient correctly, the same double from_chars gives. False otherwise.
template <class C>
bool simpleDecimal(std::basic_string_view<C> text, double& v, bool& negative) {
    size_t k = 0;
    while (k < text.size() && (text[k] == C(' ') || text[k] == C('\t'))) ++k;
    negative = false;
    if (k < text.size() && (text[k] == C('+') || text[k] == C('-'))) negative = text[k++] == C('-');
    uint64_t m = 0;
    size_t digits = 0, fraction = 0;
    while (k < text.size() && text[k] >= C('0') && text[k] <= C('9')) m = m * 10 + (text[k++] - C('0')), ++digits;
    if (k < text.size() && text[k] == C('.')) {
        ++k;
        while (k < text.size() && text[k] >= C('0') && text[k] <= C('9')) {
            m = m * 10 + (text[k++] - C('0'));
            ++digits;
            ++fraction;
        }
    }
    if (digits == 0 || digits > 19 || fraction > 22 || m >= (uint64_t{1} << 53)) return false;
    if (k < text.size() && (text[k] == C('e') || text[k] == C('E'))) return false;
    v = static_cast<double>(m) / kExactPowersOfTen[fraction];
    return true;
}

template <class C>
float numberValue(std::basic_string_view<C> text) {
    // Fields are at most 30 characters, so the number fits a small buffer.
    if (text.size() > kCsvFieldLimit) text = text.substr(0, kCsvFieldLimit);
    bool negative = false;
    double v = 0.0;
    if (simpleDecimal(text, v, negative)) {
        const float f = static_cast<float>(v);
        return negative ? -f : f;
    }
    char buf[2 * kCsvFieldLimit];
    size_t n = 0, k = 0;
    while (k < text.size() && (text[k] == C(' ') || text[k] == C('\t'))) ++k;
    negative = false;
    if (k < text.size() && (text[k] == C('+') || text[k] == C('-'))) negative = text[k++] == C('-');
    auto digits = [&]() {
        size_t count = 0;
        while (k < text.size() && text[k] >= C('0') && text[k] <= C('9')) {
            buf[n++] = static_cast<char>(text[k++]);
            ++count;
        }
        return count;
    };
    size_t mantissa = digits();
    if (k < text.size() && text[k] == C('.')) {
        buf[n++] = '.';
        ++k;
        mantissa += digits();
    }
    if (mantissa == 0) return negative ? -0.0f : 0.0f;
    bool exponentNegative = false;
    if (k < text.size() && (text[k] == C('e') || text[k] == C('E'))) {
        // Only an exponent with digits continues the number.
        size_t e = k + 1;
        if (e < text.size() && (text[e] == C('+') || text[e] == C('-'))) ++e;
        if (e < text.size() && text[e] >= C('0') && text[e] <= C('9')) {
            buf[n++] = 'e';
            if (text[k + 1] == C('-')) {
                buf[n++] = '-';
                exponentNegative = true;
            }
            k = e;
            digits();
        }
    }
    v = 0.0;
    const auto res = std::from_chars(buf, buf + n, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) v = exponentNegative ? 0.0 : INFINITY;
    if (v > FLT_MAX) v = INFINITY;
    float f = static_cast<float>(v);
    return negative ? -f : f;
}

}  // namespace

int32_t leadingDigitsValue(std::u16string_view text) { return digitsValue(text); }
int32_t leadingDigitsValue(std::string_view text) { return digitsValue(text); }
float leadingNumber(std::u16string_view text) { return numberValue(text); }
float leadingNumber(std::string_view text) { return numberValue(text); }

}  // namespace vx31
