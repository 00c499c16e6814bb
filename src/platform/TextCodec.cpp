// SPDX-License-Identifier: Apache-2.0
#include "platform/TextCodec.h"

#include "platform/Text.h"

namespace vx31 {

// Picks a text file's encoding from its byte-order mark and decodes the file to UTF-16.
// decodeTextFile skips as many bytes as detectTextEncoding reports and passes the rest to the
// matching decoder; a refused encoding ends in nullopt before any decoding.
std::optional<TextEncoding> detectTextEncoding(const uint8_t* data, size_t size, size_t* bomLength) {
    size_t bom = 0;
    std::optional<TextEncoding> enc = TextEncoding::Cp932;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        enc = TextEncoding::Utf8;
        bom = 3;
    } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        enc = TextEncoding::Utf16Le;
        bom = 2;
    } else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        enc = std::nullopt;
    }
    if (bomLength) *bomLength = bom;
    return enc;
}

std::optional<std::u16string> decodeTextFile(const std::vector<uint8_t>& bytes) {
    size_t bom = 0;
    const auto enc = detectTextEncoding(bytes.data(), bytes.size(), &bom);
    if (!enc) return std::nullopt;
    const char* p = reinterpret_cast<const char*>(bytes.data()) + bom;
    // Cannot wrap below zero, because a mark is reported only when the file is long enough to hold
    // it.
    const size_t n = bytes.size() - bom;
    switch (*enc) {
        case TextEncoding::Utf8:
            return fromUtf8(std::string_view(p, n));
        case TextEncoding::Utf16Le: {
            // An odd last byte is dropped: 5 bytes after the mark give 2 units.
            std::u16string out(n / 2, u'\0');
            for (size_t i = 0; i < n / 2; ++i)
                out[i] =
                    static_cast<char16_t>(static_cast<uint8_t>(p[2 * i]) | (static_cast<uint8_t>(p[2 * i + 1]) << 8));
            return out;
        }
        case TextEncoding::Cp932:
            return decodeCp932(p, n);
    }
    return std::nullopt;
}

}  // namespace vx31
