#include "app/WindowPlacement.h"

#include <algorithm>

namespace vx31 {

WindowPlacement placeMainWindow(const ScreenMetrics& screen, const QRect& workArea, const QMargins& frameMargins) {
    const int width = std::min(screen.screenWidth, workArea.width());
    const int height = std::min(screen.screenHeight + screen.menuHeight, workArea.height());
    WindowPlacement p;
    p.frame = QRect(workArea.topLeft(), QSize(std::max(1, width), std::max(1, height)));
    p.clientSize = QSize(std::max(1, p.frame.width() - frameMargins.left() - frameMargins.right()),
                         std::max(1, p.frame.height() - frameMargins.top() - frameMargins.bottom()));
    return p;
}

}  // namespace vx31
