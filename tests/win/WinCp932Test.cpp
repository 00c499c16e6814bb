// SPDX-License-Identifier: Apache-2.0
// Code page 932 through the system's conversion gives what the ICU build
// gives: the NEC and IBM extensions, control bytes as themselves, and
// U+FFFD (not the system's U+30FB) for every invalid sequence.

#include <gtest/gtest.h>

#include "platform/TextCodec.h"

namespace vx31 {
namespace {

TEST(WinCp932, RoundTripWithTheVendorExtensions) {
    const std::u16string s = u"移動平均,5\r\n①髙ｱｲｳ～∥－￢";
    const std::string bytes = encodeCp932(s);
    EXPECT_EQ(bytes.substr(0, 2), "\x88\xDA");  // 移
    EXPECT_EQ(decodeCp932(bytes.data(), bytes.size()), s);
    EXPECT_EQ(decodeTextFile(std::vector<uint8_t>(bytes.begin(), bytes.end())), s);
    const std::string controls = "\x1A\x1C\x7F\\~";
    EXPECT_EQ(decodeCp932(controls.data(), controls.size()), u"\u001A\u001C\u007F\\~");
    EXPECT_EQ(encodeCp932(u"\u001A\u001C\u007F\\~"), controls);
}

TEST(WinCp932, InvalidSequencesBecomeTheReplacementCharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"lead byte before a byte that cannot trail", "a\x81\x20z", u"a\uFFFD z"},
        {"lead byte at the end", "ab\x88", u"ab\uFFFD"},
        {"lead and trail without a character", "\x85\x40x", u"\uFFFDx"},
        {"valid text around an invalid pair", "\x88\xDA\x81\x0A\x88\xDA", u"移\uFFFD\n移"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeCp932(c.bytes.data(), c.bytes.size()), c.text);
    }
}

TEST(WinCp932, CharactersOutsideTheCodePageBecomeAQuestionMark) {
    EXPECT_EQ(encodeCp932(u"a\u00E9b"), "a?b");  // no "best fit" to a plain e
    EXPECT_EQ(encodeCp932(u"\u4E02"), "?");      // a CJK character 932 lacks
    EXPECT_EQ(encodeCp932(u""), "");
    EXPECT_EQ(decodeCp932("", 0), u"");
}

}  // namespace
}  // namespace vx31
