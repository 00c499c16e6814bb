// SPDX-License-Identifier: Apache-2.0
// Code page 932 through the system's own conversion, which is the one the
// device's Windows software wrote its files with: MultiByteToWideChar and
// WideCharToMultiByte, so no ICU is needed on Windows.

#include <windows.h>

#include <climits>

#include "platform/TextCodec.h"

namespace vx31 {

namespace {

constexpr UINT kCp932 = 932;

bool isTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// One character (one or two bytes) with invalid sequences refused.
bool decodeOne(const char* p, int n, std::u16string& out) {
    wchar_t w[2];
    const int got = ::MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, p, n, w, 2);
    if (got <= 0) return false;
    out.append(w, w + got);
    return true;
}

}  // namespace

std::string encodeCp932(std::u16string_view text) {
    if (text.empty() || text.size() > INT_MAX / 2) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int len = static_cast<int>(text.size());
    // Unmappable characters: the single-byte substitute "?", as the run-time
    // library writes them; no "best fit" look-alikes.
    const char substitute[] = "?";  // a string: the default of a DBCS page may be two bytes
    const int n = ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide, len, nullptr, 0, substitute, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide, len, out.data(), n, substitute, nullptr);
    return out;
}

std::u16string decodeCp932(const char* data, size_t size) {
    if (size == 0 || size > INT_MAX) return {};
    const int len = static_cast<int>(size);
    // Valid text, the usual case, converts in one call.
    const int n = ::MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, data, len, nullptr, 0);
    if (n > 0) {
        std::u16string out(static_cast<size_t>(n), u'\0');
        ::MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, data, len, reinterpret_cast<wchar_t*>(out.data()), n);
        return out;
    }
    // Otherwise character by character, each invalid sequence becoming
    // U+FFFD (the system's default would be U+30FB, a real character): a
    // lead byte and a trail byte without a character are one, a lead byte
    // before a byte that cannot trail is one and the next byte is read anew.
    std::u16string out;
    out.reserve(size);
    const auto* b = reinterpret_cast<const uint8_t*>(data);
    size_t i = 0;
    while (i < size) {
        const bool lead = ::IsDBCSLeadByteEx(kCp932, b[i]) != 0;
        if (!lead) {
            if (!decodeOne(data + i, 1, out)) out += u'\uFFFD';
            ++i;
        } else if (i + 1 < size && isTrailByte(b[i + 1])) {
            if (!decodeOne(data + i, 2, out)) out += u'\uFFFD';
            i += 2;
        } else {
            out += u'\uFFFD';
            ++i;
        }
    }
    return out;
}

}  // namespace vx31
