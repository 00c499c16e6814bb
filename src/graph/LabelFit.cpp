// SPDX-License-Identifier: Apache-2.0
#include "graph/LabelFit.h"

#include <vector>

namespace vx31 {

namespace {

bool highSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }

}  // namespace

std::u16string fitLabel(DrawingSurface& surface, std::u16string text, int room, int* width) {
    *width = surface.textWidth(text);
    if (*width <= room || text.size() <= 1) return text;
    // The prefixes that can end a label: none ends in the first half of a
    // pair. The whole text does not fit; of the rest, the longest that does
    // is wanted, and fitting is true up to some length and false after it.
    std::vector<size_t> ends;
    for (size_t n = 2; n < text.size(); ++n)
        if (!highSurrogate(text[n - 1])) ends.push_back(n);
    const auto fits = [&](size_t n) { return surface.textWidth(std::u16string_view(text).substr(0, n)) <= room; };
    size_t lo = 0, hi = ends.size();  // ends[0 .. lo) fit, ends[hi ..) do not
    // A label wider than the plot is usually many times wider: try a prefix
    // of a few units a pixel first, so that the halving measures short texts.
    if (const size_t guess = static_cast<size_t>(room > 0 ? room : 0) * 2 + 16; guess < ends.size()) {
        if (fits(ends[guess]))
            lo = guess + 1;
        else
            hi = guess;
    }
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (fits(ends[mid]))
            lo = mid + 1;
        else
            hi = mid;
    }
    // Nothing from two units on fits: the first unit, or none when it is
    // the first half of a pair.
    const size_t n = lo > 0 ? ends[lo - 1] : highSurrogate(text[0]) ? 0 : 1;
    text.resize(n);
    *width = surface.textWidth(text);
    return text;
}

}  // namespace vx31
