// SPDX-License-Identifier: Apache-2.0
// Navigation through the real window: synthesized pointer and key events on
// the dialog, and the protection of the two selection boxes' texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DialogFixture.h"
#include "app/CNIRS_VX31Dlg.h"
#include "app/PointerController.h"
#include "data/SyntheticMeasurement.h"
#include "graph/GraphScale.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

// Drives a shown dialog with synthesized mouse, wheel, key and drop events and checks the
// resulting view, record, list and messages. Before a test body runs, SetUp starts the dialog and
// loads a one-hour synthesized measurement, which becomes the first list entry. The helpers turn
// graph coordinates into dialog coordinates and deliver events synchronously, so an expectation
// can follow directly after a gesture. The tests read live references into the dialog's state, so
// values needed for a before-and-after comparison are copied first.
class NavigationDialogTest : public test::DialogFixture<> {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        startDialog();
        dlg->show();

        SynthOptions o;
        o.hours = 1.0;
        openSynthesized(o);
        ASSERT_GT(dlg->state().record.sampleCount, 0);
        // Later tests count messages from zero. A fatal failure in SetUp also keeps the test body
        // from running.
        ASSERT_TRUE(services.messages.empty());
    }
    // Graph coordinates to the dialog's.
    QPoint at(int gx, int gy) const { return dlg->control(1000)->geometry().topLeft() + QPoint(gx, gy); }
    // Events go to the dialog itself, not to the graph control, so p must already be in dialog
    // coordinates, as at() returns them.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Qt's button names what changed and buttons what is held afterwards: a move changes none
        // but keeps the left one held, while a release passes NoButton as the held state.
        QMouseEvent e(type, QPointF(p), dlg->mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
        QApplication::sendEvent(dlg.get(), &e);
    }
    // Sends a press, evenly spaced moves and a release. Multiplying before dividing makes the last
    // move land exactly on the target: -410 in 10 steps gives -41, -82 and so on to -410.
    void dragBy(int gx, int gy, int dx, int dy, int steps = 10) {
        mouse(QEvent::MouseButtonPress, at(gx, gy), Qt::LeftButton);
        for (int k = 1; k <= steps; ++k)
            mouse(QEvent::MouseMove, at(gx + dx * k / steps, gy + dy * k / steps), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at(gx + dx, gy + dy), Qt::NoButton);
    }
    // Qt passes a key event that the target ignores on to its parent, so a key sent to a child can
    // still reach the dialog. The text matters for typing, because a line edit inserts the event's
    // text, not its key code.
    void key(QWidget* target, QEvent::Type type, int k, const QString& text = {}) {
        QKeyEvent e(type, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &e);
    }
};

TEST_F(NavigationDialogTest, DragPansTheWindowAndShiftStretchesIt) {
    GraphView& v = dlg->state().view;
    const GraphGeometry& g = dlg->state().layout.graph;
    const int y = g.plotTop + g.plotHeight / 2;
    ASSERT_EQ(v.windowStart, 0);
    const int32_t span = v.windowEnd - v.windowStart;
    dragBy(800, y, -410, 0);             // to the left: later samples
    EXPECT_NEAR(v.windowStart, 300, 2);  // 410 px at 1.3667 px a sample
    EXPECT_EQ(v.windowEnd - v.windowStart, span);
    // 600 px would be about 439 samples back, but only 300 lie before the window, so the start has
    // to stop at 0.
    dragBy(400, y, 600, 0);  // back to the right, not before the start
    EXPECT_EQ(v.windowStart, 0);

    // dragBy sends its mouse events without modifiers, so the dialog can learn of Shift only from
    // this key press. The release afterwards ends that state.
    key(dlg.get(), QEvent::KeyPress, Qt::Key_Shift);
    dragBy(800, y, -410, 0);
    key(dlg.get(), QEvent::KeyRelease, Qt::Key_Shift);
    // The same 300 samples that panned the window before now widen it.
    EXPECT_NEAR(v.windowEnd - v.windowStart, span + 300, 2);
}

TEST_F(NavigationDialogTest, VerticalDragNeedsZoomAndLegendClickToggles) {
    GraphView& v = dlg->state().view;
    const GraphGeometry& g = dlg->state().layout.graph;
    // At the initial zoom a vertical drag must leave the offset alone.
    dragBy(400, g.plotTop + 20, 0, 100);
    EXPECT_EQ(v.verticalOffset, 0);
    auto* zoom = static_cast<QComboBox*>(dlg->control(1004));
    zoom->setCurrentIndex(2);
    dragBy(400, g.plotTop + 20, 0, 100);
    // The tolerance of 10 equals one of the drag's ten 10 px steps.
    EXPECT_NEAR(v.verticalOffset, 100, 10);

    const Box box = dlg->state().drawn.legendBoxes[0];  // oxHb, hidden at start
    // An empty box would give the click below nothing to hit.
    ASSERT_LT(box.left, box.right);
    EXPECT_EQ(v.showOxHb, 0);
    mouse(QEvent::MouseButtonPress, at(box.left + 2, box.top + 2), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at(box.left + 2, box.top + 2), Qt::NoButton);
    EXPECT_EQ(v.showOxHb, 1);
}

TEST_F(NavigationDialogTest, SelectionBoxTextsCannotBeEdited) {
    for (int id : {1004, 1031}) {
        auto* box = static_cast<QComboBox*>(dlg->control(id));
        QLineEdit* edit = box->lineEdit();
        const QString before = box->currentText();
        const int index = box->currentIndex();
        edit->setFocus();
        // The cursor goes to the end without a selection, so Backspace has a character before it
        // to delete; home(false) does the same for Delete.
        edit->end(false);
        key(edit, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
        key(edit, QEvent::KeyPress, Qt::Key_Backspace);
        edit->home(false);
        key(edit, QEvent::KeyPress, Qt::Key_Delete);
        EXPECT_EQ(box->currentText(), before) << id;
        // insert() bypasses key events, so blocking keys alone would not keep the text unchanged.
        edit->insert(QStringLiteral("pasted"));  // what a paste from the context menu does
        EXPECT_EQ(box->currentText(), before) << id;
        EXPECT_EQ(box->currentIndex(), index);
    }
}

TEST_F(NavigationDialogTest, MovingAverageSelectionSmoothsTheRecord) {
    auto* avg = static_cast<QComboBox*>(dlg->control(1031));
    const auto& r = dlg->state().record;
    avg->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the test
    // emits it itself.
    emit avg->activated(4);
    // With N = 5 the smoothed oxHb differs from the raw one somewhere.
    bool differs = false;
    for (int32_t i = 0; i < r.sampleCount && !differs; ++i)
        differs = r.smoothOxHb[static_cast<size_t>(i)] != r.rawOxHb[static_cast<size_t>(i)];
    EXPECT_TRUE(differs);
}

// Added inputs: the wheel, double-clicks, the resting pointer and drops.

TEST_F(NavigationDialogTest, WheelZoomsAroundThePointerAndSmallDeltasAddUp) {
    GraphView& v = dlg->state().view;
    const GraphGeometry& g = dlg->state().layout.graph;
    // Only the angle delta is filled in, and 120 units make one notch of an ordinary wheel.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPoint p = at(600, g.plotTop + 50);
        QWheelEvent e(QPointF(p), dlg->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(dlg.get(), &e);
    };
    ASSERT_EQ(v.windowEnd - v.windowStart, 900);
    // Each event is a third of a notch, so rounding them one by one would never zoom. Added up
    // they make one notch: 900 * 1.25 = 1125.
    for (int k = 0; k < 3; ++k) wheel(-40);  // one notch back from a fine wheel
    EXPECT_EQ(v.windowEnd - v.windowStart, 1125);
    // With Shift the wheel moves the window and keeps its width.
    wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(v.windowEnd - v.windowStart, 1125);
    EXPECT_GT(v.windowStart, 0);
    // One notch brings 1125 back to 900, and the other four must not narrow it further.
    for (int k = 0; k < 5; ++k) wheel(120);
    EXPECT_EQ(v.windowEnd - v.windowStart, 900);
}

TEST_F(NavigationDialogTest, PlotKeysMoveTheWindowOnceAClickGaveThePlotTheFocus) {
    // Guards keys that never reach the plot (the graph lets the pointer
    // through, so nothing gave it the focus), and keys taken from the list,
    // which moves its own selection with them.
    GraphView& v = dlg->state().view;
    const GraphGeometry& g = dlg->state().layout.graph;
    auto* list = dlg->control(1003);
    list->setFocus();
    key(list, QEvent::KeyPress, Qt::Key_PageDown);
    EXPECT_EQ(v.windowStart, 0);

    const QPoint inPlot = at(600, g.plotTop + g.plotHeight / 2);
    mouse(QEvent::MouseButtonPress, inPlot, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, inPlot, Qt::NoButton);
    // focusWidget() names the dialog's focus child even when the window is not active, so the
    // check does not depend on the window system.
    ASSERT_EQ(dlg->focusWidget(), dlg->control(1000));
    const int32_t span = v.windowEnd - v.windowStart;
    key(dlg->focusWidget(), QEvent::KeyPress, Qt::Key_PageDown);
    // Page Down moves by one full window, from 0 to span.
    EXPECT_EQ(v.windowStart, span);
    key(dlg->focusWidget(), QEvent::KeyPress, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_GT(v.windowEnd - v.windowStart, span);
    key(dlg->focusWidget(), QEvent::KeyPress, Qt::Key_Equal, QStringLiteral("="));  // "+" without Shift
    EXPECT_EQ(v.windowEnd - v.windowStart, span);
    key(dlg->focusWidget(), QEvent::KeyPress, Qt::Key_Home);
    EXPECT_EQ(v.windowStart, 0);
}

TEST_F(NavigationDialogTest, DoubleClickShowsTheWholeMeasurementAndTheLegendStillTogglesPerClick) {
    GraphView& v = dlg->state().view;
    const GraphGeometry& g = dlg->state().layout.graph;
    // Qt delivers press, release, double-click, release.
    const auto doubleClick = [&](QPoint p) {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
    };
    const int32_t last = dlg->state().record.sampleCount - 1;
    doubleClick(at(600, g.plotTop + 50));
    EXPECT_EQ(v.windowStart, 0);
    EXPECT_EQ(v.windowEnd, last);
    // A second double-click returns to the 900-sample width around the pointer, not to the start
    // of the record.
    doubleClick(at(600, g.plotTop + 50));
    EXPECT_EQ(v.windowEnd - v.windowStart, 900);
    EXPECT_GT(v.windowStart, 0);

    // Each of the two presses flips the entry, as two clicks do; the window
    // stays.
    const int32_t start = v.windowStart;
    const Box box = dlg->state().drawn.legendBoxes[0];
    doubleClick(at(box.left + 2, box.top + 2));
    // oxHb starts hidden, so the two presses take it from 0 to 1 and back to 0; counting the
    // double-click as one press would leave 1.
    EXPECT_EQ(v.showOxHb, 0);
    EXPECT_EQ(v.windowStart, start);
}

TEST_F(NavigationDialogTest, RestingPointerShowsTheValuesAndAMoveHidesThem) {
    const GraphGeometry& g = dlg->state().layout.graph;
    mouse(QEvent::MouseMove, at(11, g.plotTop + 50), Qt::NoButton);
    dlg->pointer().showReadout();  // what the half-second timer calls
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("時刻 ")));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("\n経過 0:00:00")));
    mouse(QEvent::MouseMove, at(20, g.plotTop + 50), Qt::NoButton);
    // Qt hides a tooltip through a short timer, so events must be processed while waiting. The
    // loop gives up after about three seconds.
    for (int k = 0; k < 300 && QToolTip::isVisible(); ++k) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(QToolTip::isVisible());
    // Above the plot there is nothing to read.
    mouse(QEvent::MouseMove, at(600, 5), Qt::NoButton);
    dlg->pointer().showReadout();
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(NavigationDialogTest, DroppedFilesAreListedAsOneBatchAndFoldersIgnored) {
    const auto bytes = synthesizeBinaryMeasurement(SynthOptions{});
    for (const char* name : {"b.VMR", "A.VMR"})
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The folder carries the measurement extension, so a check of the name alone would let it in.
    fs::create_directories(dir / "F.VMR");
    const auto drop = [&](std::initializer_list<const char*> names) {
        // The events keep only a pointer to the data, so it has to outlive both of them.
        QMimeData data;
        QList<QUrl> urls;
        for (const char* n : names) urls.push_back(QUrl::fromLocalFile(QString::fromStdString((dir / n).string())));
        data.setUrls(urls);
        // Qt hands a drop to the widget that accepted the drag's entry.
        QDragEnterEvent enter(at(600, 100), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &enter);
        // A fatal assertion leaves only this lambda, so the drop is not sent but the test goes on.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent e(QPointF(at(600, 100)), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &e);
    };
    drop({"b.VMR", "F.VMR", "A.VMR"});
    const MeasurementList& list = dlg->state().list;
    // The entry from SetUp plus the two files; the folder adds none and raises no message. The
    // files appear sorted by name, not in the order dropped.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(baseName(list.EntryAt(1).path), u"A.VMR");
    EXPECT_EQ(baseName(list.EntryAt(2).path), u"b.VMR");
    EXPECT_TRUE(services.messages.empty());
    // Dropping a listed file again leaves the count at 3 and reports it by name.
    drop({"A.VMR"});
    EXPECT_EQ(list.Count(), 3);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"A.VMRは追加済みです。");
}

}  // namespace
