// SPDX-License-Identifier: Apache-2.0
#include "platform/win/WinText.h"

#include <windows.h>

#include <climits>

namespace vx31 {

// Converts text between UTF-16, wide strings and UTF-8, and cuts a path after its last separator.
// toWide and fromWide copy unit for unit without checking, which fits because wchar_t has 16 bits
// on Windows. The UTF-8 pair calls the system twice, first for the length and then for the text.
std::wstring toWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::u16string fromWide(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

std::wstring wideFromUtf8(std::string_view text) {
    // The system call takes an int length and fails on 0, so both cases end here with an empty
    // result.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string utf8FromWide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring folderWithSeparator(std::wstring_view path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, slash + 1));
}

}  // namespace vx31
