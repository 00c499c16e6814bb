// SPDX-License-Identifier: Apache-2.0
#pragma once
// Code page 932 (Shift_JIS with the Microsoft extensions, ICU's
// "windows-31j") and the byte-order-mark detection of text files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx31 {

// Encodes UTF-16 text in code page 932; characters it cannot hold become "?".
std::string encodeCp932(std::u16string_view text);
// Decodes code page 932 bytes; invalid sequences become U+FFFD.
std::u16string decodeCp932(const char* data, size_t size);

enum class TextEncoding { Cp932, Utf8, Utf16Le };

// Decides the encoding of a text file from its first bytes: EF BB BF is
// UTF-8, FF FE is UTF-16 little-endian (both marks skipped), FE FF is
// refused (nullopt), anything else is code page 932 from the first byte.
std::optional<TextEncoding> detectTextEncoding(const uint8_t* data, size_t size, size_t* bomLength);

// Decodes a whole text file with the detection above; nullopt when refused.
std::optional<std::u16string> decodeTextFile(const std::vector<uint8_t>& bytes);

}  // namespace vx31
