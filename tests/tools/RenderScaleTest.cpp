// SPDX-License-Identifier: Apache-2.0
// render --scale R: the picture a window on a screen of device pixel ratio R
// shows. Scale 1 is the picture render always made, byte for byte; other
// ratios are R times its size; a ratio that is no positive number up to 4
// is a usage error like every other bad value.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>

#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::runTool;
using testing::TempDir;

TEST(RenderScale, ScaleOneIsTheUsualPictureAndOtherScalesMultiplyItsSize) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth in.VMR --hours 0.2 --seed 4").status, 0);
    ASSERT_EQ(runTool(dir, "render in.VMR plain.png --screen 1000x700").status, 0);
    ASSERT_EQ(runTool(dir, "render in.VMR one.png --screen 1000x700 --scale 1").status, 0);
    EXPECT_EQ(testing::slurp(dir.file("plain.png")), testing::slurp(dir.file("one.png")));
    const QImage plain(QString::fromStdString(dir.file("plain.png")));
    ASSERT_FALSE(plain.isNull());
    for (const char* scale : {"1.25", "1.5", "2", "0.5"}) {
        SCOPED_TRACE(scale);
        const std::string out = std::string("s") + scale + ".png";
        const auto r = runTool(dir, "render in.VMR " + out + " --screen 1000x700 --scale " + scale);
        ASSERT_EQ(r.status, 0) << r.err;
        const QImage scaled(QString::fromStdString(dir.file(out)));
        const double f = std::stod(scale);
        EXPECT_EQ(scaled.width(), static_cast<int>(std::ceil(plain.width() * f)));
        EXPECT_EQ(scaled.height(), static_cast<int>(std::ceil(plain.height() * f)));
    }
}

TEST(RenderScale, AScaleThatIsNoPositiveNumberUpToFourIsAUsageError) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth in.VMR --hours 0.1 --seed 4").status, 0);
    for (const char* bad : {"0", "-1", "4.5", "x", "2x", "1e0", ""}) {
        SCOPED_TRACE(bad);
        const auto r = runTool(dir, std::string("render in.VMR out.png --scale '") + bad + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--scale must be more than 0 up to 4, not '" + std::string(bad) + "'"), std::string::npos)
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
    }
}

}  // namespace
}  // namespace vx31
