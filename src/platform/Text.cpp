// SPDX-License-Identifier: Apache-2.0
#include "platform/Text.h"

namespace vx31 {

// Converts between UTF-8 and UTF-16 and holds small helpers for paths, patterns and ASCII case.
// toUtf8 writes a lone surrogate from U+DC80 to U+DCFF as one raw byte, which is what makes
// pathFromNative reversible. pathFromNative builds on decodeOne and appendCodePoint, whereas
// fromUtf8 decodes by itself and puts U+FFFD for bad input, which cannot be undone.
std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // The pair test has to come first: a low surrogate such as U+DC80 that follows a high one
        // is half of a character, not a kept byte.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out += static_cast<char>(c - 0xDC00);  // a byte kept by pathFromNative
            continue;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // lone surrogate
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC, for example, becomes the three bytes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// Decodes one UTF-8 sequence at text[i]: the code point and its length, or
// length 0 when the bytes there are no valid sequence.
uint32_t decodeOne(std::string_view text, size_t i, size_t* length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    // The bounds check runs before the byte is read, so a sequence cut off by the end of the text
    // fails here and its length stays 0.
    const auto cont = [&](size_t k) { return i + k < text.size() && (byte(k) & 0xC0) == 0x80; };
    const uint32_t b0 = byte(0);
    *length = 0;
    if (b0 < 0x80) {
        *length = 1;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0 && cont(1)) {
        const uint32_t c = ((b0 & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        // Overlong forms are refused: C0 80 would give 0, which has a one-byte form and would not
        // be written back as the same two bytes.
        if (c >= 0x80) *length = 2;
        return c;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        const uint32_t c = ((b0 & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        // Encoded surrogates are refused as well. ED B2 80 would decode to U+DC80, which toUtf8
        // turns into the single byte 80, so the path would change.
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) *length = 3;
        return c;
    }
    if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        const uint32_t c =
            ((b0 & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
        if (c >= 0x10000 && c <= 0x10FFFF) *length = 4;
        return c;
    }
    return 0;
}

// Splits code points above U+FFFF into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving
// D83D and DE00.
void appendCodePoint(std::u16string& out, uint32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

}  // namespace

std::u16string pathFromNative(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        size_t len = 0;
        const uint32_t c = decodeOne(bytes, i, &len);
        if (len == 0) {
            // Only bytes from 0x80 up get here, since ASCII decodes with length 1, so the unit
            // falls within U+DC80 to U+DCFF. Advancing by a single byte lets a valid sequence
            // right after it still be decoded.
            out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            appendCodePoint(out, c);
            i += len;
        }
    }
    return out;
}

// A stray or incomplete lead byte uses up one byte, but a complete sequence with a forbidden value
// is consumed whole, so C0 80 gives one U+FFFD, not two.
std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        uint32_t c = 0xFFFD;
        size_t len = 1;
        auto cont = [&](size_t k) {
            return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        };
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
            c = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            len = 2;
            if (c < 0x80) c = 0xFFFD;
        } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            c = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            len = 3;
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            c = ((b0 & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
                (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            len = 4;
            if (c < 0x10000 || c > 0x10FFFF) c = 0xFFFD;
        }
        appendCodePoint(out, c);
        i += len;
    }
    return out;
}

std::u16string formatS(std::u16string_view pattern, std::u16string_view arg) {
    std::u16string out(pattern);
    const auto pos = out.find(u"%s");
    // Only the first match is replaced, and a "%s" inside arg is left as it is.
    if (pos != std::u16string::npos) out.replace(pos, 2, arg);
    return out;
}

std::u16string toU16(long long value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

std::u16string joinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string out(folder);
    // An empty folder gets no separator, so the name stays relative instead of moving to the root.
    if (!out.empty() && out.back() != u'/') out += u'/';
    out += name;
    return out;
}

std::u16string baseName(std::u16string_view path) {
    // Both slash and backslash count as separators; a path ending in one gives an empty name.
    const auto pos = path.find_last_of(u"/\\");
    return std::u16string(pos == std::u16string_view::npos ? path : path.substr(pos + 1));
}

char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool equalsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
    // Equal lengths are also what keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

}  // namespace vx31
