// SPDX-License-Identifier: Apache-2.0
// The main window on a screen of device pixel ratio 2 (a 4K laptop at
// 200 %; VX31_TEST_RATIO=1.5 runs the same tests at 150 %): the graph's back
// buffer is made at the device resolution, the control shows it one to one,
// `render --scale R` makes the same picture, and the pointer still works in
// logical pixels. VX31_TEST_TWO_SCREENS=1 gives the offscreen platform two
// screens, of ratio 1 and 2, for the window to move between.

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "DialogFixture.h"
#include "app/CNIRS_VX31Dlg.h"
#include "app/SurfaceControl.h"
#include "data/SyntheticMeasurement.h"

using namespace vx31;

namespace {

// The screen's ratio, as main sets it.
double ratio = 2.0;
std::string ratioText = "2";

class ScaledWindowTest : public test::DialogFixture<> {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        startDialog();
        dlg->show();
        SynthOptions o;
        o.hours = 1.5;
        o.seed = 7;
        o.restarts = 1;
        openSynthesized(o);
        ASSERT_GT(dlg->state().record.sampleCount, 0);
        dlg->OnPaint();
    }
    QPoint at(int gx, int gy) const { return dlg->control(1000)->geometry().topLeft() + QPoint(gx, gy); }
    void click(QPoint p) {
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(p), dlg->mapToGlobal(QPointF(p)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(dlg.get(), &e);
        }
    }
};

TEST_F(ScaledWindowTest, TheBackBufferHasTheScreensRatio) {
    ASSERT_EQ(dlg->control(1000)->devicePixelRatioF(), ratio) << "QT_SCALE_FACTOR was not in force";
    const QtSurface* buffer = dlg->graphSurface();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->ratio(), ratio);
    // Logical size for the drawing, ratio times that in device pixels.
    EXPECT_EQ(buffer->width(), 1250);
    EXPECT_EQ(const_cast<QtSurface*>(buffer)->image().size(), QSize(1250, 660) * ratio);
}

// The window's picture and the tool's, at the same ratio: the same pixels.
TEST_F(ScaledWindowTest, RenderAtTheScreensScaleMakesTheWindowsPicture) {
    const std::string command = "cd '" + dir.string() + "' && env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=offscreen '" +
                                VX31_TOOL_PATH + "' render M.VMR out.png --scale " + ratioText + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage tool =
        QImage(QString::fromStdString((dir / "out.png").string())).convertToFormat(QImage::Format_RGB32);
    const QImage& window = dlg->graphSurface()->image();
    ASSERT_EQ(tool.size(), window.size());
    int differing = 0;
    for (int y = 0; y < tool.height(); ++y)
        for (int x = 0; x < tool.width(); ++x) differing += tool.pixel(x, y) != window.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// The graph control puts the back buffer's device pixels on the screen's
// device pixels as they are: no smoothing, no shift, no doubling.
TEST_F(ScaledWindowTest, TheControlShowsTheBackBufferOneToOne) {
    const QImage& buffer = dlg->graphSurface()->image();
    const QPixmap shown = dlg->control(1000)->grab();
    ASSERT_EQ(shown.devicePixelRatio(), ratio);
    const QImage image = shown.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), buffer.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != buffer.pixel(x, y) && differing < 10)
                ADD_FAILURE() << x << "," << y << " " << std::hex << image.pixel(x, y) << " " << buffer.pixel(x, y);
            differing += image.pixel(x, y) != buffer.pixel(x, y);
        }
    EXPECT_EQ(differing, 0);
}

// The pointer stays in logical pixels: a click on a legend entry toggles the
// same channel as at ratio 1; the logos are drawn at the device resolution.
TEST_F(ScaledWindowTest, LegendClicksAndLogosWorkInLogicalPixels) {
    GraphView& v = dlg->state().view;
    const Box box = dlg->state().drawn.legendBoxes[0];  // oxHb, hidden at start
    ASSERT_EQ(v.showOxHb, 0);
    click(at((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    EXPECT_EQ(v.showOxHb, 1);
    const Box last = dlg->state().drawn.legendBoxes[3];  // rSO2, shown at start
    ASSERT_EQ(v.showRso2, 1);
    click(at(last.right - 2, last.bottom - 2));
    EXPECT_EQ(v.showRso2, 0);

    for (int id : {1035, 1039}) {
        auto* logo = static_cast<SurfaceControl*>(dlg->control(id));
        QtSurface& surface = logo->surface();
        EXPECT_EQ(surface.ratio(), ratio) << id;
        EXPECT_EQ(surface.image().width(), static_cast<int>(std::ceil(logo->width() * ratio))) << id;
    }
}

// Running the tool as a user would, on the measurement the window shows.
QImage toolPicture(const std::filesystem::path& dir, const std::string& scale) {
    const std::string out = "out-" + scale + ".png";
    const std::string command = "cd '" + dir.string() +
                                "' && env -u QT_SCALE_FACTOR -u QT_QPA_PLATFORM QT_QPA_PLATFORM=offscreen '" +
                                VX31_TOOL_PATH + "' render M.VMR " + out + " --scale " + scale + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return QImage(QString::fromStdString((dir / out).string())).convertToFormat(QImage::Format_RGB32);
}

// The window moved to a screen of another ratio (the two-screen platform):
// the next frame makes the back buffer, the graph control's surface and the
// logos' anew at the new ratio, without anything but the window's own
// reaction to the move. The fault this guards: a back buffer kept at the
// ratio the window started with, shown blurred or cut on the new screen.
class MovingScreensTest : public test::DialogFixture<> {};

TEST_F(MovingScreensTest, TheGraphIsDrawnAgainAtTheNewScreensRatio) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) GTEST_SKIP() << "needs VX31_TEST_TWO_SCREENS=1";
    startDialog();
    dlg->show();
    SynthOptions o;
    o.hours = 1;
    o.seed = 3;
    openSynthesized(o);
    dlg->OnPaint();
    ASSERT_EQ(dlg->graphSurface()->ratio(), 1.0);

    for (const auto& [screen, scale] :
         {std::pair{screens[1], std::string("2")}, std::pair{screens[0], std::string("1")}}) {
        SCOPED_TRACE(scale);
        // As a user drags it there: onto the screen's area.
        dlg->move(screen->geometry().topLeft() + QPoint(10, 10));
        dlg->windowHandle()->setScreen(screen);
        for (int k = 0; k < 5; ++k) QApplication::processEvents();
        const double r = std::stod(scale);
        ASSERT_EQ(dlg->control(1000)->devicePixelRatioF(), r);
        EXPECT_EQ(dlg->graphSurface()->ratio(), r);
        const QImage tool = toolPicture(dir, scale);
        ASSERT_FALSE(tool.isNull());
        EXPECT_TRUE(tool == dlg->graphSurface()->image().convertToFormat(QImage::Format_RGB32));
        // What the graph control shows is that picture, one to one.
        EXPECT_TRUE(tool == dlg->control(1000)->grab().toImage().convertToFormat(QImage::Format_RGB32));
        for (int id : {1035, 1039}) {
            auto* logo = static_cast<SurfaceControl*>(dlg->control(id));
            EXPECT_EQ(logo->surface().ratio(), r) << id;
            EXPECT_EQ(logo->grab().toImage().size(), logo->size() * r) << id;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before the application object: the offscreen screen then has the ratio.
    if (std::getenv("VX31_TEST_TWO_SCREENS")) {
        // Side by side: 1366 x 768 at ratio 1, the same logical size at 2.
        const auto config = std::filesystem::temp_directory_path() / ("vx31-screens-" + std::to_string(::getpid()));
        std::ofstream(config) << R"({"screens": [)"
                                 R"({"name": "one", "x": 0, "y": 0, "width": 1366, "height": 768, )"
                                 R"("logicalDpi": 96, "logicalBaseDpi": 96}, )"
                                 R"({"name": "two", "x": 1366, "y": 0, "width": 2732, "height": 1536, )"
                                 R"("logicalDpi": 192, "logicalBaseDpi": 96}]})";
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
        ::unsetenv("QT_SCALE_FACTOR");
        ::testing::InitGoogleTest(&argc, argv);
        test::ensureApp();  // the platform reads the file as it starts
        std::filesystem::remove(config);
        return RUN_ALL_TESTS();
    }
    if (const char* r = std::getenv("VX31_TEST_RATIO")) {
        ratioText = r;
        ratio = std::stod(ratioText);
    }
    ::setenv("QT_SCALE_FACTOR", ratioText.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
