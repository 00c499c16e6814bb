// SPDX-License-Identifier: Apache-2.0
#include <cmath>
#include <limits>

#include "DataTestSupport.h"
#include "data/CsvText.h"
#include "platform/TextCodec.h"

namespace vx31 {
namespace {

// Joins the chunks of a stream into one text. An empty chunk marks the end, so the stream must not
// hand one out earlier.
std::u16string streamAll(const std::vector<uint8_t>& bytes, TextEncoding enc) {
    TextUnitStream s(bytes.data(), bytes.size(), enc);
    std::u16string out;
    for (auto chunk = s.next(); !chunk.empty(); chunk = s.next()) out.append(chunk);
    return out;
}

// Bytes that mix ASCII, lead and trail bytes, broken sequences and line feeds.
std::vector<uint8_t> mixedBytes(uint32_t seed, size_t n, bool japanese) {
    // The same seed gives the same bytes, so a failure can be repeated. The last piece added may
    // carry the result a little past n.
    std::vector<uint8_t> out;
    const std::string sample =
        japanese ? encodeCp932(u"測定時刻,経過時間,終了時刻") : toUtf8(u"測定時刻,経過時間,終了時刻");
    while (out.size() < n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a short period, so the lowest eight are
        // dropped.
        const uint32_t r = seed >> 8;
        switch (r % 5) {
            case 0: {  // any byte but the three controls that ICU's table swaps
                const auto b = static_cast<uint8_t>(r >> 8);
                out.push_back(b == 0x1A || b == 0x1C || b == 0x7F ? 'z' : b);
                break;
            }
            case 1:
                out.push_back(static_cast<uint8_t>('0' + (r >> 8) % 10));
                break;  // digits
            case 2:
                // Copies a prefix of random length, possibly none. It can stop inside a character:
                // five bytes of the code page 932 sample are two characters and the lead byte of a
                // third.
                out.insert(out.end(), sample.begin(), sample.begin() + static_cast<long>((r >> 8) % sample.size()));
                break;
            case 3:
                out.push_back(static_cast<uint8_t>(0x80 + (r >> 8) % 0x80));
                break;  // high bytes
            default:
                out.push_back('\n');
        }
    }
    return out;
}

// Where two decodings part, for a readable failure.
std::string firstDifference(const std::u16string& a, const std::u16string& b) {
    // Returns "same" for equal texts. Otherwise it gives the position, both lengths and the units
    // around the difference as numbers, with -1 where a text has already ended.
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    if (k == a.size() && k == b.size()) return "same";
    std::string out =
        "differ at " + std::to_string(k) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ":";
    for (size_t j = k < 3 ? 0 : k - 3; j < k + 3; ++j) {
        out += " " + std::to_string(j < a.size() ? a[j] : -1) + "/" + std::to_string(j < b.size() ? b[j] : -1);
    }
    return out;
}

TEST(TextUnitStream, ChunkedDecodingEqualsDecodingTheWholeText) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const auto cp = mixedBytes(seed, 150000, true);
        EXPECT_EQ(firstDifference(streamAll(cp, TextEncoding::Cp932),
                                  decodeCp932(reinterpret_cast<const char*>(cp.data()), cp.size())),
                  "same");
        const auto u8 = mixedBytes(seed, 150000, false);
        EXPECT_EQ(firstDifference(streamAll(u8, TextEncoding::Utf8),
                                  fromUtf8(std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size()))),
                  "same");
    }
    // Long runs without a byte at or below 0x3F are cut but stay in step.
    const std::string japanese = encodeCp932(std::u16string(100000, u'測'));
    const std::vector<uint8_t> long932(japanese.begin(), japanese.end());
    EXPECT_EQ(streamAll(long932, TextEncoding::Cp932), std::u16string(100000, u'測'));
    const std::string utf8 = toUtf8(std::u16string(100000, u'測'));
    EXPECT_EQ(streamAll(std::vector<uint8_t>(utf8.begin(), utf8.end()), TextEncoding::Utf8),
              std::u16string(100000, u'測'));
}

TEST(TextUnitStream, Cp932KeepsAsciiAsItIs) {
    // Code page 932 on Windows maps 0x00-0x7F to themselves, the controls
    // 0x1A, 0x1C and 0x7F included, also right after a lead byte.
    std::vector<uint8_t> bytes;
    std::u16string expected;
    for (int b = 0; b < 0x80; ++b) {
        bytes.push_back(static_cast<uint8_t>(b));
        expected.push_back(static_cast<char16_t>(b));
    }
    for (uint8_t b : {0x1A, 0x1C, 0x7F}) {
        // A whole character, then a lead byte whose next byte is a control. The control must come
        // out as itself and not be swallowed as the trail byte.
        bytes.insert(bytes.end(), {0x91, 0xAA, 0x82, b});
        expected += u"測";
        // Takes the replacement from the decoder itself, so the test does not fix which character
        // stands for a broken sequence.
        expected += decodeCp932("\x82", 1);  // a lead byte without its trail
        expected += static_cast<char16_t>(b);
    }
    EXPECT_EQ(streamAll(bytes, TextEncoding::Cp932), expected);
}

TEST(TextUnitStream, OddUtf16ByteIsDropped) {
    // Two whole units and half of a third.
    const std::vector<uint8_t> bytes = {'V', 0, 'X', 0, '3'};
    EXPECT_EQ(streamAll(bytes, TextEncoding::Utf16Le), u"VX");
}

TEST(FieldSplitter, FieldsLinesAndCrLf) {
    struct Seen {
        int64_t line, column;
        std::u16string field;
        bool endsLine;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    auto handler = [&](int64_t line, int64_t column, std::u16string_view f, bool endsLine) {
        // The field arrives as a view, so it is copied to outlast the call.
        seen.push_back({line, column, std::u16string(f), endsLine});
        return true;
    };
    // One splitter takes both chunks, because the unfinished field and the CR at the end of the
    // first chunk must carry over to the second.
    FieldSplitter split;
    // CR LF split over two chunks, a lone CR kept, text after the last LF dropped.
    split.feed(std::u16string_view(u"a,b\r"), handler);
    split.feed(std::u16string_view(u"\nc\rd,\n" + std::u16string(40, u'x') + u"\ntail"), handler);
    // Lines and columns count from 0. The comma before the second line feed leaves an empty last
    // field, which is still reported, and the 40 characters of the third line are cut to 30.
    const std::vector<Seen> expected = {{0, 0, u"a", false},
                                        {0, 1, u"b", true},
                                        {1, 0, u"c\rd", false},
                                        {1, 1, u"", true},
                                        {2, 0, std::u16string(30, u'x'), true}};
    EXPECT_EQ(seen, expected);
}

TEST(CsvNumbers, LeadingNumber) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::u16string text;
        float value;
    };
    // The longest leading decimal number counts, and no number gives 0. An exponent needs digits,
    // so 1e+ is 1. Hexadecimal is not known: 0x10 stops at the x. The words nan and inf are plain
    // text, but 1e39 is beyond the float range and becomes infinity, while 1e-400 shrinks to 0.
    const Case cases[] = {
        {u"71.20", 71.2f}, {u"0.50000", 0.5f}, {u"-0.10000", -0.1f}, {u"+3", 3.0f},   {u" 12", 12.0f},
        {u"12abc", 12.0f}, {u".5", 0.5f},      {u"5.", 5.0f},        {u"1e-1", 0.1f}, {u"1e", 1.0f},
        {u"1e+", 1.0f},    {u"2E2x", 200.0f},  {u"", 0.0f},          {u"abc", 0.0f},  {u".", 0.0f},
        {u"-", 0.0f},      {u"nan", 0.0f},     {u"inf", 0.0f},       {u"1e39", inf},  {u"-1e400", -inf},
        {u"1e-400", 0.0f}, {u"0x10", 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.text), c.value) << toUtf8(c.text);
}

TEST(CsvNumbers, LeadingDigits) {
    EXPECT_EQ(leadingDigitsValue(u"09"), 9);
    EXPECT_EQ(leadingDigitsValue(u"2009"), 2009);
    EXPECT_EQ(leadingDigitsValue(u"1月"), 1);
    EXPECT_EQ(leadingDigitsValue(u"月1"), 0);
    // Unlike leadingNumber, no sign is accepted: the text must start with a digit.
    EXPECT_EQ(leadingDigitsValue(u"-5"), 0);
    EXPECT_EQ(leadingDigitsValue(u""), 0);
}

}  // namespace
}  // namespace vx31
