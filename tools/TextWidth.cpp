// SPDX-License-Identifier: Apache-2.0
#include "TextWidth.h"

namespace vx31::tool {

namespace {

// East Asian Width W and F (Unicode's EastAsianWidth.txt, the blocks a
// measurement's labels can hold).
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Characters that add no cell of their own: an "e" followed by U+0301 takes one cell in all.
bool combining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0x3099 || c == 0x309A;
}

}  // namespace

size_t displayWidth(std::string_view text) {
    size_t width = 0;
    for (size_t k = 0; k < text.size();) {
        const auto b = static_cast<unsigned char>(text[k]);
        // The high bits of the first byte give the length of the sequence; 0 marks a byte that
        // cannot begin one, such as a stray continuation byte.
        const size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Checked before the loop reads on, so that a sequence cut off by the end of the text is
        // not read past it.
        bool valid = length > 0 && k + length <= text.size();
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t m = 1; valid && m < length; ++m) {
            const auto n = static_cast<unsigned char>(text[k + m]);
            valid = (n & 0xC0) == 0x80;
            // Each further byte adds six bits: E6 97 A5 gives 0x6, 0x197 and then 0x65E5, a kanji
            // of two cells.
            c = (c << 6) | (n & 0x3F);
        }
        if (!valid) {  // shown as one replacement character
            ++width;
            // Only one byte is passed over, as the next one may begin a valid character.
            ++k;
            continue;
        }
        width += wide(c) ? 2 : combining(c) ? 0 : 1;
        k += length;
    }
    return width;
}

std::string padRight(std::string_view text, size_t width) {
    const size_t w = displayWidth(text);
    // The sizes are unsigned, so width - w would wrap to a huge count for a text that is too wide;
    // hence the test.
    return std::string(text) + std::string(w < width ? width - w : 0, ' ');
}

std::string padLeft(std::string_view text, size_t width) {
    const size_t w = displayWidth(text);
    return std::string(w < width ? width - w : 0, ' ') + std::string(text);
}

}  // namespace vx31::tool
