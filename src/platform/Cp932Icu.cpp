// SPDX-License-Identifier: Apache-2.0
// Code page 932 through ICU's "windows-31j" table, for systems without the
// Windows conversion (the Windows build uses win/WinCp932.cpp instead).

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

#include "platform/TextCodec.h"

namespace vx31 {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Invalid byte sequences decode to U+FFFD (ICU's table would give U+001A,
// indistinguishable from a real control character).
void toUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;
    *err = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

ConverterPtr openCp932() {
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open("windows-31j", &err));
    if (U_FAILURE(err)) return nullptr;
    ucnv_setToUCallBack(conv.get(), toUnicodeReplacement, nullptr, nullptr, nullptr, &err);
    return conv;
}

// ICU's table for this code page comes from IBM's, which exchanges three
// control characters: byte 0x1A is U+001C, 0x1C is U+007F and 0x7F is
// U+001A. Windows maps every byte below 0x80 to the same code point, so the
// exchange is undone on the way in and out.
char16_t windowsControlFromIcu(char16_t c) {
    switch (c) {
        case 0x001C:
            return 0x001A;
        case 0x007F:
            return 0x001C;
        case 0x001A:
            return 0x007F;
        default:
            return c;
    }
}

char16_t icuControlFromWindows(char16_t c) {
    switch (c) {
        case 0x001A:
            return 0x001C;
        case 0x001C:
            return 0x007F;
        case 0x007F:
            return 0x001A;
        default:
            return c;
    }
}

}  // namespace

std::string encodeCp932(std::u16string_view text) {
    ConverterPtr conv = openCp932();
    if (!conv || text.empty()) return {};
    UErrorCode err = U_ZERO_ERROR;
    // Unmappable characters: the single-byte substitute "?", as the run-time
    // library writes them.
    ucnv_setSubstChars(conv.get(), "?", 1, &err);
    err = U_ZERO_ERROR;
    std::u16string input(text);
    for (char16_t& c : input) c = icuControlFromWindows(c);
    std::string out(text.size() * 2 + 16, '\0');
    const int32_t n =
        ucnv_fromUChars(conv.get(), out.data(), static_cast<int32_t>(out.size()),
                        reinterpret_cast<const UChar*>(input.data()), static_cast<int32_t>(input.size()), &err);
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return {};
    out.resize(static_cast<size_t>(n));
    return out;
}

std::u16string decodeCp932(const char* data, size_t size) {
    ConverterPtr conv = openCp932();
    if (!conv || size == 0) return {};
    UErrorCode err = U_ZERO_ERROR;
    std::u16string out(size + 16, u'\0');
    const int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                    data, static_cast<int32_t>(size), &err);
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return {};
    out.resize(static_cast<size_t>(n));
    for (char16_t& c : out) c = windowsControlFromIcu(c);
    return out;
}

}  // namespace vx31
