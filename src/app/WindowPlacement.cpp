// SPDX-License-Identifier: Apache-2.0
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace vx31 {

// Computes where windows go and applies the result to Qt widgets. For the main window, place()
// reads the current frame margins, has placeMainWindow() turn metrics and work area into a frame
// and client size, and fixes both. moved() repeats this once the margins differ from those stored.
// Other windows go through placeOver(), which centres the frame and lets keptInside() correct it.
WindowPlacement placeMainWindow(const ScreenMetrics& screen, const QRect& workArea, const QMargins& frameMargins) {
    const int width = std::min(screen.screenWidth, workArea.width());
    const int height = std::min(screen.screenHeight + screen.menuHeight, workArea.height());
    WindowPlacement p;
    p.frame = QRect(workArea.topLeft(), QSize(std::max(1, width), std::max(1, height)));
    // The margins come off the frame, not on top of it: an 800 x 600 frame with margins 1, 30, 1,
    // 1 leaves a 798 x 569 client.
    p.clientSize = QSize(std::max(1, p.frame.width() - frameMargins.left() - frameMargins.right()),
                         std::max(1, p.frame.height() - frameMargins.top() - frameMargins.bottom()));
    return p;
}

QRect keptInside(const QRect& frame, const QRect& workArea) {
    const QSize size(std::min(frame.width(), workArea.width()), std::min(frame.height(), workArea.height()));
    // The size was cut first, so the upper bound is never below the lower one, as std::clamp
    // requires. With a work area 0 to 1920 wide, a 300 wide frame at 1800 moves to 1620.
    const int x = std::clamp(frame.left(), workArea.left(), workArea.left() + workArea.width() - size.width());
    const int y = std::clamp(frame.top(), workArea.top(), workArea.top() + workArea.height() - size.height());
    return QRect(QPoint(x, y), size);
}

void placeOver(QWidget& window, const QWidget& over) {
    const QScreen* screen = over.screen() ? over.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Before the first show the frame's margins are zero; the frame grows
    // by them once framed, which is why the check runs after a show again.
    const QMargins margins = frameMarginsOf(window);
    QRect frame(QPoint(), window.size().grownBy(margins));
    frame.moveCenter(over.frameGeometry().center());
    const QRect inside = keptInside(frame, screen->availableGeometry());
    // resize() takes the client size while move() takes the frame's corner, so only the size loses
    // the margins.
    window.resize(inside.size().shrunkBy(margins));
    window.move(inside.topLeft());
}

QMargins frameMarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

void MainWindowPlacer::place(QWidget& window, const ScreenMetrics& s, bool realScreen) {
    QRect workArea(0, 0, s.screenWidth, s.screenHeight + s.menuHeight);
    if (realScreen)
        if (const QScreen* sc = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
            workArea = sc->availableGeometry();
    const QMargins margins = frameMarginsOf(window);
    const WindowPlacement p = placeMainWindow(s, workArea, margins);
    // Stored before the window is changed, so a moved() call caused by the lines below finds equal
    // margins and does not place again.
    placed_ = margins;
    window.setFixedSize(p.clientSize);
    window.move(p.frame.topLeft());
}

void MainWindowPlacer::moved(QWidget& window, const ScreenMetrics& s, bool realScreen) {
    if (window.isVisible() && frameMarginsOf(window) != placed_) place(window, s, realScreen);
}

ScreenMetrics primaryScreenMetrics(const QWidget& window) {
    ScreenMetrics m;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return m;
    const QRect avail = screen->availableGeometry();
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QMenuBar probe;
    // The bar needs an entry for its size hint to include an item's height.
    probe.addMenu(QStringLiteral("X"));
    m.screenWidth = avail.width();
    m.screenHeight = avail.height() - titleBar;
    m.menuHeight = std::max(1, probe.sizeHint().height());
    return m;
}

}  // namespace vx31
