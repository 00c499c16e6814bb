// SPDX-License-Identifier: Apache-2.0
#include "platform/Message.h"

#include "platform/Text.h"

namespace vx31 {

namespace {

// ASCII digits only: a full-width digit in a Japanese text is never read as a width or a position.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// printf's %d: the sign counts toward the width; zeros go between the sign
// and the digits, spaces before the sign.
std::u16string decimal(long long value, bool zeros, size_t width) {
    std::u16string digits = toU16(value);
    // A number wider than its place is never cut: 2024 in %02d stays 2024.
    if (digits.size() >= width) return digits;
    const size_t fill = width - digits.size();
    if (!zeros) return std::u16string(fill, u' ') + digits;
    const size_t sign = value < 0 ? 1 : 0;
    // For -5 in %04d the fill is 2 and goes in at index 1, giving "-005".
    digits.insert(sign, fill, u'0');
    return digits;
}

}  // namespace

std::u16string formatMessage(std::u16string_view pattern, std::span<const MessageArg> args) {
    std::u16string out;
    out.reserve(pattern.size());
    size_t next = 0;  // the argument an unnamed place takes
    size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            ++i;
            continue;
        }
        if (pattern[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        // %[N$][0][width](s|d)
        size_t j = i + 1;
        size_t position = 0;  // 1-based; 0: the next one
        // Looks ahead for "N$" without moving j. In "%02d" the digits end at "d", not "$", so they
        // are read again below as zero flag and width. Three digits at most keep the position
        // under 1000.
        size_t k = j;
        while (k < pattern.size() && isDigit(pattern[k]) && k - j < 3) ++k;
        if (k > j && k < pattern.size() && pattern[k] == u'$' && pattern[j] != u'0') {
            for (size_t d = j; d < k; ++d) position = position * 10 + (pattern[d] - u'0');
            j = k + 1;
        }
        const bool zeros = j < pattern.size() && pattern[j] == u'0';
        if (zeros) ++j;
        // Reading stops once the width reaches 100, so it cannot exceed 99 * 10 + 9 = 999.
        size_t width = 0;
        while (j < pattern.size() && isDigit(pattern[j]) && width < 100) width = width * 10 + (pattern[j++] - u'0');
        const char16_t kind = j < pattern.size() ? pattern[j] : u'\0';
        const size_t index = position > 0 ? position - 1 : next;
        if ((kind != u's' && kind != u'd') || index >= args.size() || (kind == u'd' && args[index].isText)) {
            // Not a place this formatter fills: kept as written.
            out += c;
            // Only the percent sign is consumed and next stays put: "%x %d" with the argument 5
            // gives "%x 5".
            ++i;
            continue;
        }
        const MessageArg& arg = args[index];
        // The width applies to numbers only; a text is inserted unpadded.
        if (kind == u's' && arg.isText)
            out += arg.text;
        else
            out += decimal(arg.number, zeros, width);
        // A named place does not advance the count: in "%2$s %s" the second place takes the first
        // argument.
        if (position == 0) ++next;
        i = j + 1;
    }
    return out;
}

std::u16string sourceWords(const Message& message) {
    return formatMessage(fromUtf8(messageSource(message.id)), message.args);
}

}  // namespace vx31
