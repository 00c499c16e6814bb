// SPDX-License-Identifier: Apache-2.0
#pragma once
// Text helpers. The viewer keeps user-visible text and paths as UTF-16
// (std::u16string) so that sorting and column counting work on UTF-16 units
// exactly as the stored lists expect; the operating system sees UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace vx31 {

// UTF-8 of `text`. A lone surrogate U+DC80..U+DCFF becomes the byte it
// stands for (see pathFromNative); other lone surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// Text from UTF-8; every invalid sequence becomes U+FFFD.
std::u16string fromUtf8(std::string_view text);

// File names are bytes on Linux and need not be valid UTF-8. A path read
// from the system (a folder listing, the command line, the working folder)
// decodes losslessly: each byte that is not part of valid UTF-8 becomes the
// lone surrogate U+DC00 + byte (U+DC80..U+DCFF), and pathToNative turns it
// back into that byte, so a listed file is always the file on disk.
std::u16string pathFromNative(std::string_view bytes);
inline std::string pathToNative(std::u16string_view path) { return toUtf8(path); }

// Replaces the first "%s" of `pattern` by `arg` (the message formats of the
// viewer have at most one).
std::u16string formatS(std::u16string_view pattern, std::u16string_view arg);

// Decimal text of an integer, as "%d" prints it.
std::u16string toU16(long long value);

// Joins a folder and a name with the platform's separator.
std::u16string joinPath(std::u16string_view folder, std::u16string_view name);

// Last path component (text after the final separator).
std::u16string baseName(std::u16string_view path);

// ASCII-only case folding, enough for extensions and file name patterns.
char16_t asciiLower(char16_t c);
bool equalsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);

}  // namespace vx31
