// SPDX-License-Identifier: Apache-2.0
// The main window's event filters: what each one reacts to, and that they
// watch the window's own widgets only (not the whole application).

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>

#include "DialogFixture.h"
#include "app/WindowEventFilters.h"

using namespace vx31;

namespace {

// Feeds hand-made Qt events to the filters and checks what they report, consume or translate. The
// first three tests call a filter or viewKeyOf directly, so they cover the decision alone and need
// no main window. The last one delivers events to the real window through QApplication::sendEvent
// and reads the window's state, so it also covers which widgets are watched. Seen holds which of
// FrameActivityFilter's two callbacks ran last, and is reset before each case.
enum class Seen { Nothing, Frame, Input };

TEST(FrameActivityFilter, FrameEventsAndInputAreToldApart) {
    test::ensureApp();
    QWidget window;
    QWidget* child = new QWidget(&window);
    Seen seen = Seen::Nothing;
    // The first callback is for activity on the frame, the second for input; swapping them would
    // swap Frame and Input in the table below.
    FrameActivityFilter filter(
        &window, [&] { seen = Seen::Frame; }, [&] { seen = Seen::Input; });
    QMouseEvent frameMove(QEvent::NonClientAreaMouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QEvent leave(QEvent::Leave), paint(QEvent::UpdateRequest);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // One Leave event serves two targets: on the window it counts as frame activity, on the child
    // as nothing. So the filter has to look at the target and not just at the event type.
    const struct {
        const char* name;
        QObject* target;
        QEvent* event;
        Seen want;
    } cases[] = {
        {"pointer on the frame", &window, &frameMove, Seen::Frame},
        {"pointer leaving the window", &window, &leave, Seen::Frame},
        {"pointer leaving a child", child, &leave, Seen::Nothing},
        {"pointer moving over a child", child, &move, Seen::Input},
        {"a key", child, &key, Seen::Input},
        {"anything else", &window, &paint, Seen::Nothing},
    };
    for (const auto& c : cases) {
        // Without the reset, a Nothing case would see the result of the case before it.
        seen = Seen::Nothing;
        EXPECT_FALSE(filter.eventFilter(c.target, c.event)) << c.name;  // never consumes
        EXPECT_EQ(seen, c.want) << c.name;
    }
}

TEST(PlotKeyFilter, TheKeysMapToTheirMovesAndLeaveShortcutsAndHelpAlone) {
    // Guards a plot key that swallows the markers' undo (Ctrl+Z, Ctrl+Y),
    // help (F1) or a Ctrl+minus shortcut, and keypad or shifted "+" keys
    // that do nothing.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ViewKey> want;
    };
    // The modifiers decide along with the key: Home alone is Start but Alt+Home is nullopt, and
    // minus zooms out from the keypad but not with Ctrl.
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, ViewKey::StepBack},   {Qt::Key_Right, Qt::NoModifier, ViewKey::StepForward},
        {Qt::Key_PageUp, Qt::NoModifier, ViewKey::PageBack}, {Qt::Key_PageDown, Qt::NoModifier, ViewKey::PageForward},
        {Qt::Key_Home, Qt::NoModifier, ViewKey::Start},      {Qt::Key_End, Qt::NoModifier, ViewKey::End},
        {Qt::Key_Plus, Qt::ShiftModifier, ViewKey::ZoomIn},  {Qt::Key_Plus, Qt::KeypadModifier, ViewKey::ZoomIn},
        {Qt::Key_Equal, Qt::NoModifier, ViewKey::ZoomIn},    {Qt::Key_Minus, Qt::KeypadModifier, ViewKey::ZoomOut},
        {Qt::Key_Minus, Qt::ControlModifier, std::nullopt},  {Qt::Key_Z, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Y, Qt::ControlModifier, std::nullopt},      {Qt::Key_F1, Qt::NoModifier, std::nullopt},
        {Qt::Key_Home, Qt::AltModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(viewKeyOf(e), c.want);
    }
}

TEST(ComboTextGuard, TypingIsConsumedAndNavigationPasses) {
    test::ensureApp();
    ComboTextGuard guard;
    QLineEdit edit;
    // The text alone does not decide: Delete is consumed with an empty text, while Tab, Return and
    // Escape pass although each carries a control character.
    const struct {
        int key;
        const char* text;
        bool consumed;
    } cases[] = {
        {Qt::Key_A, "a", true},     {Qt::Key_Space, " ", true},    {Qt::Key_Backspace, "\b", true},
        {Qt::Key_Delete, "", true}, {Qt::Key_Left, "", false},     {Qt::Key_Down, "", false},
        {Qt::Key_Tab, "\t", false}, {Qt::Key_Return, "\r", false}, {Qt::Key_Escape, "\x1b", false},
        {Qt::Key_Shift, "", false},
    };
    for (const auto& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        EXPECT_EQ(guard.eventFilter(&edit, &e), c.consumed) << c.key;
    }
    QInputMethodEvent composed(QStringLiteral("あ"), {});
    EXPECT_TRUE(guard.eventFilter(&edit, &composed));  // composed input is typing too
}

class WindowFiltersTest : public test::DialogFixture<> {};

TEST_F(WindowFiltersTest, ModifierKeysAndFrameActivityAreWatchedInTheWindowOnly) {
    startDialog();
    dlg->show();
    // The modifier keys only count with a measurement on the screen.
    openSynthesized();
    ASSERT_GT(dlg->state().record.sampleCount, 0);
    // sendEvent delivers at once and runs the installed event filters, so the state can be read on
    // the next line; the event may live on the stack.
    const auto press = [](QWidget* target, QEvent::Type type) {
        QKeyEvent e(type, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    // Another window of the program (a line edit on its own) is not watched.
    QLineEdit elsewhere;
    // Comes first, while stretchMode is still 0: a filter on the whole application would turn it
    // to 1 here.
    press(&elsewhere, QEvent::KeyPress);
    EXPECT_EQ(dlg->state().drag.stretchMode, 0);
    press(dlg->control(IDC_LIST), QEvent::KeyPress);
    EXPECT_EQ(dlg->state().drag.stretchMode, 1);
    press(dlg->control(IDC_LIST), QEvent::KeyRelease);
    EXPECT_EQ(dlg->state().drag.stretchMode, 0);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dlg.get(), &leave);
    EXPECT_TRUE(dlg->state().nonClientActive);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // nonClientActive is still set from the Leave, so a click seen in another window would clear
    // it.
    QApplication::sendEvent(&elsewhere, &click);
    EXPECT_TRUE(dlg->state().nonClientActive);
    QApplication::sendEvent(dlg->control(IDC_TITLE), &click);
    EXPECT_FALSE(dlg->state().nonClientActive);  // the first input after it redraws
}

}  // namespace
