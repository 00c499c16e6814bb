// SPDX-License-Identifier: Apache-2.0
// The renderer on the real Qt surface: reducing each pixel column of a run
// to four points must not change a single pixel.

#include <gtest/gtest.h>

#include "data/BinaryMeasurement.h"
#include "data/MovingAverage.h"
#include "data/SyntheticMeasurement.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "graph/GuiSupport.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {
namespace {

using test::ensureGui;

// Draws on an off-screen QtSurface and checks the result pixel by pixel. renderDay() clears a
// surface, advances the view, renders and returns the image; the first test calls it twice per
// case, with column reduction off and on, and differingPixels() must find nothing. The view is
// passed by value, so advancing it in one rendering cannot shift the start of the next. The
// remaining tests check fixed pixels of the frame and of a two-pixel line, and the colours in the
// logo files.
QImage renderDay(const MeasurementRecord& r, GraphView view, const GraphGeometry& g, ViewSelection sel,
                 bool aggregate) {
    QtSurface surface(g.graphWidth, g.graphHeight);
    clearGraphSurface(surface);
    const ViewUpdate frame = advanceScreenView(view, g, sel, r.sampleCount);
    GraphRenderContext ctx{surface, nullptr, r, view, g, sel};
    ctx.aggregateColumns = aggregate;
    renderGraph(ctx, frame);
    // The deep copy gives the caller pixels of its own, since the surface is destroyed on return.
    return surface.image().copy();
}

int differingPixels(const QImage& a, const QImage& b) {
    // Both images must have the same size, because the loops run over the dimensions of the first;
    // here they share one geometry.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

TEST(RendererPixels, ColumnReductionDrawsTheSamePixels) {
    ensureGui();
    MeasurementRecord r;
    r.initialise();
    SynthOptions o;
    o.hours = 24;
    o.seed = 5;
    o.pauses = 4;
    o.restarts = 3;
    const auto bytes = synthesizeBinaryMeasurement(o);
    ASSERT_TRUE(decodeBinaryMeasurement(r, bytes.data(), bytes.size()));
    // Makes sure the reduction has work to do: 150000 samples over the 1230 columns of the
    // 1280-pixel screen are more than 120 per column.
    ASSERT_GT(r.sampleCount, 150000);
    // Fills the smoothed values that average selection 4 draws; the cases with selection 0 use the
    // raw ones.
    applyMovingAverage(r, 5);

    GraphView view;
    view.showOxHb = view.showDxHb = view.showToHb = view.showRso2 = 1;
    struct Case {
        ScreenMetrics screen;
        int32_t start, end;
        int zoom, average;
    };
    // The cases vary the density: the hour is 7200 samples, about 6 per column on 1230 columns,
    // while the narrow screen packs 99000 samples into 690 columns, about 143 each.
    const Case cases[] = {
        {{1920, 1050, 20}, 0, r.sampleCount, 0, 4},  // the whole day, smoothed
        {{1280, 960, 20}, 0, r.sampleCount, 1, 0},   // raw, index channels on the top edge
        {{1280, 960, 20}, 40000, 47200, 2, 0},       // one hour, zoomed
        {{740, 700, 20}, 1000, 100000, 0, 0},        // narrow screen
    };
    for (const Case& c : cases) {
        const GraphGeometry g = computeGraphGeometry(clampScreenMetrics(c.screen));
        view.windowStart = c.start;
        view.windowEnd = c.end;
        const ViewSelection sel{c.zoom, c.average};
        const QImage full = renderDay(r, view, g, sel, false);
        const QImage reduced = renderDay(r, view, g, sel, true);
        EXPECT_EQ(differingPixels(full, reduced), 0) << c.screen.screenWidth << " " << c.start << ".." << c.end;
    }
}

TEST(RendererPixels, OuterRingStaysBlackAndTwoPixelLinesAreTwoPixelsWide) {
    ensureGui();
    const GraphGeometry g = computeGraphGeometry({1280, 960, 20});
    QtSurface surface(g.graphWidth, g.graphHeight);
    clearGraphSurface(surface);
    MeasurementRecord r;
    r.initialise();
    GraphView view;
    // Nothing was decoded into the record, so the pixels checked below come from the background
    // and frame, not from a curve.
    renderGraph(GraphRenderContext{surface, nullptr, r, view, g, ViewSelection{}},
                advanceScreenView(view, g, ViewSelection{}, r.sampleCount));
    const QImage& img = surface.image();
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(g.graphWidth - 1, 300), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));
    // The inner frame line at x 10 and the outer one at x 9.
    EXPECT_EQ(img.pixel(10, 300), qRgb(64, 64, 64));
    EXPECT_EQ(img.pixel(9, 300), qRgb(64, 64, 64));

    QtSurface lines(40, 40);
    // With a width of 2, a vertical line at x 20 covers columns 19 and 20: the extra pixel lies on
    // the left. Columns 18 and 21 must stay pure white, which also rules out antialiased edges.
    lines.selectPen({2, {225, 0, 0}});
    lines.moveTo(20, 5);
    const Point to{20, 30};
    lines.polylineTo(&to, 1);
    const QImage& li = lines.image();
    EXPECT_EQ(li.pixel(19, 15), qRgb(225, 0, 0));
    EXPECT_EQ(li.pixel(20, 15), qRgb(225, 0, 0));
    EXPECT_EQ(li.pixel(18, 15), qRgb(255, 255, 255));
    EXPECT_EQ(li.pixel(21, 15), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace vx31

namespace vx31 {
namespace {

// The recolouring relies on the artwork: white background (red 255), one
// main colour, and edges blending only between the two.
TEST(LogoArtwork, BackgroundMainColourAndEdgesOnly) {
    ensureGui();
    struct Art {
        const char* file;
        int height;
        Rgb main;
    };
    for (const Art& a : {Art{"logo_maker.png", 116, {8, 121, 239}}, Art{"logo_product.png", 65, {102, 204, 255}}}) {
        const QImage img(QString::fromUtf8(VX31_SOURCE_DIR "/resources/") + QString::fromUtf8(a.file));
        // A missing file ends the whole test here, before any pixel of a null image is read.
        ASSERT_FALSE(img.isNull()) << a.file;
        EXPECT_EQ(img.width(), 400);
        EXPECT_EQ(img.height(), a.height);
        EXPECT_FALSE(img.hasAlphaChannel()) << a.file;
        int mains = 0, whites = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                const int r = qRed(p), g = qGreen(p), b = qBlue(p);
                // Red alone picks out the main colour, because blending towards white raises it:
                // halfway from {8, 121, 239} red is already about 131. A pixel with the main red
                // but another green or blue would therefore be a foreign colour.
                if (r == a.main.r) {
                    EXPECT_EQ(Rgb(a.main), (Rgb{uint8_t(r), uint8_t(g), uint8_t(b)})) << a.file << " " << x << "," << y;
                    ++mains;
                }
                if (r == 255) ++whites;
                // Between the main colour and white in every component.
                EXPECT_TRUE(r >= a.main.r && g >= a.main.g && b >= a.main.b) << a.file << " " << x << "," << y;
            }
        EXPECT_GT(mains, 1000) << a.file;
        // The minimum share guards against artwork that is nearly all logo: for 400 x 116 pixels
        // more than 15466 must have red 255.
        EXPECT_GT(whites, img.width() * img.height() / 3) << a.file;
    }
}

}  // namespace
}  // namespace vx31
