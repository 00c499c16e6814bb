// SPDX-License-Identifier: Apache-2.0
// A marker's label cut to the plot: the same text as cutting one unit at a
// time (so the pixel goldens hold), with a few measurements instead of one
// per unit. Cutting a 16 KB label unit by unit took 59 s to draw and a
// 100 KB one over five minutes, the viewer not answering meanwhile.

#include <gtest/gtest.h>

#include "graph/LabelFit.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31 {
namespace {

// Counts what was measured: the cost the halving must keep small.
struct CountingSurface : RecordingSurface {
    CountingSurface() : RecordingSurface(800, 600) { selectFont(FontSpec{}); }
    int textWidth(std::u16string_view text) override {
        ++calls;
        units += text.size();
        return RecordingSurface::textWidth(text);
    }
    size_t calls = 0, units = 0;
};

// The cut as it was made before, one unit at a time.
std::u16string cutUnitByUnit(DrawingSurface& s, std::u16string t, int room) {
    int width = s.textWidth(t);
    while (width > room && t.size() > 1) {
        t.pop_back();
        if (!t.empty() && t.back() >= 0xD800 && t.back() < 0xDC00) t.pop_back();
        width = s.textWidth(t);
    }
    return t;
}

TEST(LabelFit, CutsWhereCuttingUnitByUnitCut) {
    const std::u16string pair = u"\U0001F600";  // one character, two units
    struct Case {
        std::u16string text;
        int room;
    };
    const Case cases[] = {
        {u"short", 400},
        {u"麻酔導入と人工心肺開始", 100},
        {u"ab" + pair + u"cd", 36},
        {u"a" + pair + u"b", 20},
        {pair + u"abc", 10},
        {u"x", 0},
        {u"", 0},
        {u"abc", 0},
        {std::u16string(3000, u'w'), 640},
        {std::u16string(700, u'語') + pair, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " units in " + std::to_string(c.room));
        CountingSurface s;
        int width = -1;
        const std::u16string fitted = fitLabel(s, c.text, c.room, &width);
        EXPECT_EQ(fitted, cutUnitByUnit(s, c.text, c.room));
        EXPECT_EQ(width, s.textWidth(fitted));
    }
}

TEST(LabelFit, ALongLabelIsMeasuredAFewTimesNotOncePerUnit) {
    for (const size_t units : {16u << 10, 100u << 10}) {
        SCOPED_TRACE(units);
        CountingSurface s;
        int width = 0;
        const std::u16string fitted = fitLabel(s, std::u16string(units, u'ラ'), 640, &width);
        EXPECT_LE(width, 640);
        EXPECT_EQ(fitted.size(), 40u);
        EXPECT_LE(s.calls, 20u);
        // The whole label once, then short prefixes.
        EXPECT_LE(s.units, units + 20 * 2000);
    }
}

}  // namespace
}  // namespace vx31
