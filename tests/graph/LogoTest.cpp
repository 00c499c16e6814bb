// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "graph/Logos.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31 {
namespace {

// Checks how the two logos are fitted to the window's face colour and painted. Single pixels go
// through recolourLogoPixel, a whole buffer through recolourLogoPixels, and paintLogos is judged
// by the calls its target surfaces recorded.
struct PixelCase {
    Logo logo;
    Rgb in, face, out;
};

// White becomes the face colour, the logo's own colour stays, and edge pixels keep their share
// between the two. For the maker's red 128 on face 240, the share is (128 - 8) / (255 - 8), and 8
// + 232 * 120 / 247 gives 120 after rounding down.
TEST(LogoRecolouring, PixelCases) {
    const PixelCase cases[] = {
        {Logo::Maker, {255, 255, 255}, {240, 240, 240}, {240, 240, 240}},
        {Logo::Maker, {8, 121, 239}, {240, 240, 240}, {8, 121, 239}},
        {Logo::Maker, {128, 180, 247}, {240, 240, 240}, {120, 173, 239}},
        // Any red 255 is background, whatever the other components.
        {Logo::Maker, {255, 0, 0}, {212, 208, 200}, {212, 208, 200}},
        // A white face gives the background a blue of 255.
        {Logo::Maker, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
        // An edge pixel never goes beyond the face colour.
        {Logo::Maker, {250, 250, 254}, {200, 200, 200}, {196, 197, 200}},
        {Logo::Product, {255, 255, 255}, {240, 240, 240}, {240, 240, 240}},
        {Logo::Product, {102, 204, 255}, {240, 240, 240}, {102, 204, 255}},
        {Logo::Product, {178, 230, 255}, {240, 240, 240}, {170, 222, 255}},
        {Logo::Product, {178, 230, 255}, {255, 255, 255}, {178, 230, 255}},
    };
    for (const auto& c : cases) {
        const Rgb got = recolourLogoPixel(c.logo, c.in, c.face);
        EXPECT_EQ(got, c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << " -> " << int(got.r) << ","
                              << int(got.g) << "," << int(got.b);
    }
}

TEST(LogoRecolouring, RowsOfFourBytePixelsAreRewrittenInFull) {
    // 400 x 116 pixels as blue, green, red, fourth byte.
    std::vector<uint8_t> px(400 * 116 * 4, 255);
    px[px.size() - 4] = 239;  // last pixel (8, 121, 239)
    px[px.size() - 3] = 121;
    px[px.size() - 2] = 8;
    // The face has three different components, so a swap of red and blue would show in the first
    // pixel.
    recolourLogoPixels(Logo::Maker, px, {240, 230, 220});
    EXPECT_EQ(px[0], 220);
    EXPECT_EQ(px[1], 230);
    EXPECT_EQ(px[2], 240);
    EXPECT_EQ(px[3], 0);
    // The last pixel keeps its logo colour while its fourth byte is cleared like the first one's,
    // which shows the pass reaches the buffer's end.
    EXPECT_EQ(px[px.size() - 2], 8);
    EXPECT_EQ(px[px.size() - 1], 0);
}

TEST(PaintLogos, ProductThenMakerScaledToTheirDisplaySizes) {
    RecordingSurface product(400, 65), maker(400, 116), productCtl(180, 29), makerCtl(131, 38);
    paintLogos({&product, &maker, &productCtl, &makerCtl, {180, 29}, {131, 38}});
    // Each target must get exactly one call, scaled to the size passed in, not the source's 400
    // pixel width.
    ASSERT_EQ(productCtl.ops.size(), 1u);
    EXPECT_EQ(productCtl.ops[0].kind, OpKind::StretchBlt);
    EXPECT_EQ(productCtl.ops[0].w, 180);
    EXPECT_EQ(productCtl.ops[0].h, 29);
    ASSERT_EQ(makerCtl.ops.size(), 1u);
    EXPECT_EQ(makerCtl.ops[0].w, 131);
    EXPECT_EQ(makerCtl.ops[0].h, 38);
}

}  // namespace
}  // namespace vx31
