// SPDX-License-Identifier: Apache-2.0
// The main window under the offscreen platform: control inventory, start-up
// state, the data folder and the keys that close (or do not close) it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "DialogFixture.h"
#include "TestPlatform.h"
#include "app/CNIRS_VX31Dlg.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

class DialogTest : public test::DialogFixture<> {
protected:
    // Hands the window to the test and leaves the fixture's own dlg member empty. The test's local
    // pointer is destroyed at the end of its body, before TearDown deletes the folder. EXPECT_TRUE
    // is used because ASSERT_TRUE cannot stand in a function that returns a value.
    std::unique_ptr<CNIRS_VX31Dlg> makeDialog() {
        auto d = std::make_unique<CNIRS_VX31Dlg>(services, test::testPlatform(), ScreenMetrics{1280, 960, 20});
        EXPECT_TRUE(d->OnInitDialog());
        return d;
    }
};

// Widgets other than buttons and labels give a null QString, which compares equal to the empty
// text in their rows.
QString textOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

// The two flags are independent: button 2 is hidden yet enabled.
struct ControlRow {
    int id;
    const char* kind;  // Qt class name
    const char16_t* text;
    bool visible;
    bool enabled;
};

const ControlRow kInventory[] = {
    {1, "QPushButton", u"OK", false, false},
    {2, "QPushButton", u"キャンセル", false, true},
    {1000, "vx31::SurfaceControl", u"", true, true},
    {1001, "QPushButton", u"測定データのダウンロード", false, false},
    {1002, "QPushButton", u"CSVファイルへ保存", true, true},
    {1003, "QListWidget", u"", true, true},
    {1004, "QComboBox", u"", true, true},
    {1005, "QLabel", u"拡大表示", true, true},
    {1006, "QPushButton", u"リストから削除", true, true},
    {1007, "QPushButton", u"印刷", false, false},
    {1026, "QPushButton", u"SDカードの読み込み", true, true},
    {1027, "QPushButton", u"ファイルを開く", true, true},
    {1028, "QPushButton", u"測定データの消去", false, false},
    {1029, "QProgressBar", u"", false, false},
    {1030, "QScrollBar", u"", false, true},
    {1031, "QComboBox", u"", true, true},
    {1032, "QLabel", u"移動平均", true, true},
    {1033, "QComboBox", u"", false, false},
    {1034, "QComboBox", u"", false, false},
    {1035, "vx31::SurfaceControl", u"", true, true},
    {1036, "vx31::SurfaceControl", u"", false, true},
    {1037, "QLabel", u"Viewer", true, true},
    {1038, "QPushButton", u"印刷", true, true},
    {1039, "vx31::SurfaceControl", u"", true, true},
    {1040, "vx31::SurfaceControl", u"", true, true},
    {1041, "QComboBox", u"", false, false},
};

TEST_F(DialogTest, ControlInventoryMatchesTheTemplate) {
    auto dlg = makeDialog();
    // isVisible is true only once the parent window is shown too, so this comes before the
    // comparison.
    dlg->show();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("NIRS解析プログラム Orvek"));
    // Catches a control that has no row; the loop below catches a row that has no control.
    EXPECT_EQ(dlg->controls().byId.size(), std::size(kInventory));
    for (const auto& row : kInventory) {
        SCOPED_TRACE(row.id);
        QWidget* w = dlg->control(row.id);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), row.kind);
        EXPECT_EQ(textOf(w), QString::fromUtf16(row.text));
        EXPECT_EQ(w->isVisible(), row.visible);
        EXPECT_EQ(w->isEnabled(), row.enabled);
    }
}

TEST_F(DialogTest, SelectionBoxesStartWithTheirExactItems) {
    auto dlg = makeDialog();
    auto* zoom = static_cast<QComboBox*>(dlg->control(1004));
    ASSERT_EQ(zoom->count(), 5);
    EXPECT_EQ(zoom->itemText(0), QStringLiteral("1/2倍  "));
    EXPECT_EQ(zoom->itemText(4), QStringLiteral("  8倍  "));
    EXPECT_EQ(zoom->currentIndex(), 1);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("  1倍  "));
    auto* avg = static_cast<QComboBox*>(dlg->control(1031));
    ASSERT_EQ(avg->count(), 30);
    EXPECT_EQ(avg->itemText(0), QStringLiteral("  1"));
    // Numbers are padded to three characters: index 8 is 9 after two spaces, index 9 is 10 after
    // one.
    EXPECT_EQ(avg->itemText(8), QStringLiteral("  9"));
    EXPECT_EQ(avg->itemText(9), QStringLiteral(" 10"));
    EXPECT_EQ(avg->itemText(29), QStringLiteral(" 30"));
    EXPECT_EQ(avg->currentIndex(), 0);
    EXPECT_EQ(dlg->zoomEditHandle(), zoom->lineEdit());
    EXPECT_NE(dlg->smoothingEditHandle(), nullptr);
}

TEST_F(DialogTest, StartUpStateAndWindowPlacement) {
    // A width of 700 is too small and is raised to 740, and the frame must take the raised width.
    // Built directly because makeDialog has fixed metrics.
    auto dlg = std::make_unique<CNIRS_VX31Dlg>(services, test::testPlatform(), ScreenMetrics{700, 900, 20});
    ASSERT_TRUE(dlg->OnInitDialog());
    dlg->show();
    const auto& st = dlg->state();
    EXPECT_EQ(st.screen.screenWidth, 740);  // clamped
    EXPECT_EQ(dlg->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(dlg->frameGeometry().width(), 740);
    EXPECT_EQ(dlg->frameGeometry().height(), 920);
    // The layout is fixed: neither resized nor maximised.
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    EXPECT_EQ(dlg->size(), dlg->minimumSize());
    EXPECT_EQ(st.record.capacity, 16384);
    EXPECT_EQ(st.record.sampleCount, 0);
    EXPECT_FALSE(st.closing.requested());
    EXPECT_EQ(st.measurementExtension, u".VMR");
    EXPECT_EQ(st.comPortNames[0], u"COM1");
    // The port number is the index plus one, so index 255 holds COM256.
    EXPECT_EQ(st.comPortNames[255], u"COM256");
}

TEST_F(DialogTest, EnterKeepsTheWindowOpenAndEscapeClosesIt) {
    auto dlg = makeDialog();
    dlg->show();
    dlg->control(1003)->setFocus();
    int result = -1;
    // exec blocks until the window closes, so the keys are queued beforehand and arrive once its
    // event loop runs. Visibility is checked between the two keys, since the window is hidden in
    // any case after exec returns.
    QTimer::singleShot(0, dlg.get(), [&] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg->control(1003), &enter);
        EXPECT_TRUE(dlg->isVisible());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dlg->control(1003), &esc);
    });
    // Safety net; tied to the window, so that it cannot fire into a later
    // test once this one's window is gone (it did, on a loaded machine, in a
    // run of every test in one process).
    QTimer::singleShot(5000, dlg.get(), [&] { dlg->done(99); });
    // If Escape did not end the loop, the timer would end it with 99, and the comparison below
    // would fail instead of the test hanging.
    result = dlg->exec();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(dlg->state().closing.requested());
}

TEST_F(DialogTest, CloseBoxEndsTheModalLoop) {
    auto dlg = makeDialog();
    // The zero timer fires only inside exec, so the window is closed while its modal loop runs.
    QTimer::singleShot(0, dlg.get(), [&] { dlg->close(); });
    QTimer::singleShot(5000, dlg.get(), [&] { dlg->done(99); });
    EXPECT_EQ(dlg->exec(), QDialog::Rejected);
    EXPECT_TRUE(dlg->state().closing.requested());
}

TEST_F(DialogTest, DataFolderCreatedWhenAbsent) {
    auto dlg = makeDialog();
    // The folders belong below the working directory that SetUp gave to the services, not the
    // process's real one.
    EXPECT_TRUE(fs::is_directory(dir / "NIRS_VX31" / "Data"));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DialogTest, DataFolderPresentCreatesNothingAndSaysNothing) {
    fs::create_directories(dir / "NIRS_VX31" / "Data");
    // The file shows that an existing folder is neither emptied nor replaced. The unnamed stream
    // closes at the end of the statement, so the file is complete before the window starts.
    std::ofstream(dir / "NIRS_VX31" / "Data" / "keep.txt") << "x";
    auto dlg = makeDialog();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(fs::exists(dir / "NIRS_VX31" / "Data" / "keep.txt"));
}

TEST_F(DialogTest, PlainFileInTheWayReportsOnceAndSkipsData) {
    // A regular file under the parent folder's name makes creating that folder fail. A single
    // message shows that no second failure is reported for Data.
    std::ofstream(dir / "NIRS_VX31") << "not a folder";
    auto dlg = makeDialog();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"not create " + fromUtf8((dir / "NIRS_VX31").string()));
    EXPECT_FALSE(services.messages[0].caption.has_value());  // the application's name
    EXPECT_TRUE(fs::is_regular_file(dir / "NIRS_VX31"));
}

TEST_F(DialogTest, TooLongWorkingDirectoryIsRefusedNotTruncated) {
    // This path of more than 300 characters exists only in the override, not on disk. Start-up
    // must return false with one message, and no NIRS_VX31 may appear in the existing parent
    // folder.
    services.currentDirectoryOverride = fromUtf8(dir.string()) + u"/" + std::u16string(300, u'a');
    CNIRS_VX31Dlg dlg(services, test::testPlatform(), ScreenMetrics{1280, 960, 20});
    EXPECT_FALSE(dlg.OnInitDialog());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "NIRS_VX31"));
}

}  // namespace

namespace vx31 {
namespace {

// The fault guarded: a control the layout places but the table gives no
// role (or two controls one role), which the layout once skipped silently,
// leaving the control at its template place.
TEST(ControlTable, EveryPlacedRoleHasExactlyOneControl) {
    // There is no fixture here, so the application is set up by hand; a QWidget cannot be
    // constructed without one.
    test::ensureApp();
    QWidget window;
    const DialogControls ui = createTemplateControls(&window);
    const WindowLayout layout = computeWindowLayout(clampScreenMetrics({1280, 960, 20}));
    // The loop walks only the placements, so a role that has a control but no placement would
    // escape it; equal sizes rule that out.
    EXPECT_EQ(ui.byRole.size(), layout.controls.size());
    for (const ControlPlacement& c : layout.controls) {
        SCOPED_TRACE(static_cast<int>(c.role));
        // Asserted before forRole looks the role up. The next check takes the id from the object
        // name by dropping seven characters and converting the rest, so the widgets' names must
        // keep that form.
        ASSERT_EQ(ui.byRole.count(c.role), 1u);
        // The typed member and the table name the same widget.
        EXPECT_EQ(ui.forRole(c.role), ui.find(ui.forRole(c.role)->objectName().mid(7).toInt()));
    }
    EXPECT_EQ(ui.forRole(LayoutRole::Graph), ui.graph);
    EXPECT_EQ(ui.find(IDC_GRAPH), ui.graph);
    // An id found in no row of kInventory; the look-up must answer null, not some other widget.
    EXPECT_EQ(ui.find(4242), nullptr);
}

}  // namespace
}  // namespace vx31
