// SPDX-License-Identifier: Apache-2.0
#pragma once
// Columns of text tables on a terminal: how many cells a UTF-8 text takes,
// so that a Japanese phase name or a unit with a middle dot lines up with
// the ASCII around it (printf's widths count bytes).

#include <cstddef>
#include <string>
#include <string_view>

namespace vx31::tool {

// The terminal cells of `text`: 2 for each East Asian wide or fullwidth
// character (kanji, kana, fullwidth forms, Hangul), 0 for a combining mark,
// 1 for anything else, a byte that is not UTF-8 included.
size_t displayWidth(std::string_view text);

// `text` padded with spaces to `width` cells, on the right (left-aligned)
// or on the left (right-aligned); a wider text is left as it is.
std::string padRight(std::string_view text, size_t width);
std::string padLeft(std::string_view text, size_t width);

}  // namespace vx31::tool
