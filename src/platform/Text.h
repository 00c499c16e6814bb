#pragma once
// Text helpers. The viewer keeps user-visible text and paths as UTF-16
// (std::u16string) so that sorting and column counting work on UTF-16 units
// exactly as the stored lists expect; the operating system sees UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace vx31 {

std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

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
