// SPDX-License-Identifier: Apache-2.0
// Markers in the viewer through the real main window (offscreen), the way a
// user reaches them: the plot's context menu, the marker dialog, the list
// window, undo and redo; the events file on disk after every change.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <fstream>
#include <functional>
#include <sstream>

#include "DialogFixture.h"
#include "analysis/RecordingClock.h"
#include "analysis/Statistics.h"
#include "app/MarkerController.h"
#include "app/MarkerDialog.h"
#include "app/MarkerListWindow.h"
#include "app/PlotMenuController.h"
#include "app/StatisticsTable.h"
#include "app/StatisticsWindow.h"
#include "graph/PointerNavigation.h"
#include "markers/MarkerFile.h"
#include "markers/PhaseStatistics.h"
#include "markers/Phases.h"
#include "usecases/ClockText.h"

using namespace vx31;

namespace {

// Rows are tab separated, with onset and duration in seconds, while a Marker counts half seconds:
// an onset of 2400 loads as 4800. In the rows of these tests "-" stands in the time column and n/a
// for an empty note.
const std::string kHeader = "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n";

class MarkerEditingTest : public test::DialogFixture<> {
protected:
    // The window is shown because the tests reach the markers by right clicks on its plot.
    void SetUp() override {
        DialogFixture::SetUp();
        startDialog();
        dlg->show();
    }
    void TearDown() override {
        // A failed assertion can leave a menu or a dialog open, which is closed before the window
        // goes. topLevelWidgets() returns a list of its own, so closing windows does not disturb
        // the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) || qobject_cast<MarkerDialog*>(w)) w->close();
        DialogFixture::TearDown();
    }
    // A recording has two samples a second, so one hour gives 7200. The assertion inside ends only
    // this helper, not the test that called it. Markers are read when the measurement is opened,
    // so a test that needs some writes the events file first.
    void open(double hours = 1.0) {
        SynthOptions o;
        o.hours = hours;
        openSynthesized(o);
        ASSERT_GT(dlg->state().record.sampleCount, 1000);
    }
    std::filesystem::path events() const { return dir / "M.VMR.events.tsv"; }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call reads it. Binary mode keeps the line ends as written.
    void writeEvents(const std::string& text) const { std::ofstream(events(), std::ios::binary) << text; }
    // A file that does not exist reads as an empty string, which differs from a file without
    // markers: that one still holds the header.
    std::string onDisk(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads the file back through the program's own parser, so the result compares directly with
    // the markers in the state.
    std::vector<Marker> markersOnDisk() const { return parseMarkerFile(onDisk(events())).markers; }
    MarkerController& markers() { return dlg->plotMenu().markers(); }

    QStringList entryTexts(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions()) out << a->text();
        return out;
    }
    // Picks the entry of the menu at x; false when it has none such.
    bool choose(int gx, const QString& text) {
        // The menu is asked for anew at each call, since its entries depend on whether a marker
        // lies near the clicked point.
        QMenu* menu = rightClickAt(gx);
        if (!menu) return false;
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                // Triggering an action from code does not close its menu, so that is done by hand.
                // The events are then processed so that work the action queued is done before the
                // test looks.
                a->trigger();
                menu->close();
                QApplication::processEvents();
                return true;
            }
        menu->close();
        return false;
    }
    // The elapsed time of the sample under plot x.
    int64_t elapsedAt(int gx) {
        // The result is used without a check, so gx must lie over a sample; the tests take their
        // positions from plotX().
        const auto i = sampleUnderPointer(dlg->state().view, dlg->state().layout.graph, dlg->state().record, gx);
        return elapsedOfSamples(dlg->state().record)[static_cast<size_t>(*i)];
    }
    int plotX(int offset) const { return dlg->state().layout.graph.plotLeft() + offset; }
};

TEST_F(MarkerEditingTest, AddEditAndDeleteThroughTheMenuSaveTheFileAfterEachChange) {
    open();
    const int x = plotX(200);
    // Taken before the dialog opens, so the saved onset is compared with the time of the click and
    // not with the dialog's own text.
    const int64_t at = elapsedAt(x);
    EXPECT_FALSE(std::filesystem::exists(events())) << "no markers, no file";

    ASSERT_TRUE(choose(x, QStringLiteral("マーカーを追加…")));
    MarkerDialog* d = markers().dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->labelBox()->itemText(0), QStringLiteral("麻酔導入"));
    // Eleven standard labels fill indexes 0 to 10, so the first remembered label appears at index
    // 11, as the end of this test checks.
    EXPECT_EQ(d->labelBox()->count(), 11) << "the standard labels, none remembered yet";
    EXPECT_FALSE(d->okButton()->isEnabled()) << "a marker needs a label";
    d->labelBox()->setCurrentText(QStringLiteral("麻酔導入"));
    d->okButton()->click();
    ASSERT_EQ(markersOnDisk().size(), 1u);
    EXPECT_EQ(markersOnDisk()[0], (Marker{at, 0, "麻酔導入", false, ""})) << "at the clicked time, to the half second";
    EXPECT_EQ(dlg->state().markers.markers(), markersOnDisk());

    // Near the marker the menu offers to edit and delete it (the help ends it).
    EXPECT_EQ(
        entryTexts(rightClickAt(x + 2)).mid(2),
        QStringList({QStringLiteral("マーカーを追加…"), QStringLiteral("マーカーを編集…"),
                     QStringLiteral("マーカーを削除"), QStringLiteral("マーカー一覧…"), QStringLiteral("ヘルプ")}));
    // A menu has to be closed before choose() opens the next one.
    rightClickAt(x)->close();
    // Two pixels beside the marker still count as on it, so the dialog opens with the marker's
    // label and not empty.
    ASSERT_TRUE(choose(x + 2, QStringLiteral("マーカーを編集…")));
    d = markers().dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->labelBox()->currentText(), QStringLiteral("麻酔導入"));
    d->labelBox()->setCurrentText(QStringLiteral("カニュレーション"));
    // The field takes a time of day, so the start of the recording is added. 600 half seconds are
    // five minutes, and the saved marker holds them as its duration, not as an end time.
    d->endEdit()->setText(timeOfDayText(dlg->state().markers.startHalfSeconds() + at + 600));
    d->excludeBox()->setChecked(true);
    // A tab also separates the columns of the events file. The note comes back whole only if
    // writing and parsing agree on how a tab inside a field is kept.
    d->noteEdit()->setText(QStringLiteral("右内頸静脈\tから"));
    d->okButton()->click();
    ASSERT_EQ(markersOnDisk().size(), 1u);
    EXPECT_EQ(markersOnDisk()[0], (Marker{at, 600, "カニュレーション", true, "右内頸静脈\tから"}));
    EXPECT_NE(onDisk(dir / "M.VMR.events.tsv~").find("麻酔導入"), std::string::npos) << "the version before kept";
    // Two labels were saved by now, but 麻酔導入 is a standard one and is not remembered; only the
    // user's own is.
    ASSERT_EQ(services.remembered["markerLabels"].size(), 1u);
    EXPECT_EQ(services.remembered["markerLabels"][0], u"カニュレーション") << "a label of the user's own remembered";

    ASSERT_TRUE(choose(x, QStringLiteral("マーカーを削除")));
    // Deleting the last marker writes a file with just the header instead of removing the file.
    EXPECT_EQ(onDisk(events()), kHeader) << "the file stays, empty of markers";
    EXPECT_TRUE(dlg->state().markers.markers().empty());

    // The remembered label is offered the next time, after the standard ones.
    ASSERT_TRUE(choose(x, QStringLiteral("マーカーを追加…")));
    ASSERT_NE(markers().dialog(), nullptr);
    EXPECT_EQ(markers().dialog()->labelBox()->itemText(11), QStringLiteral("カニュレーション"));
}

TEST_F(MarkerEditingTest, TheDialogRefusesTimesThatMakeNoMarker) {
    open();
    ASSERT_TRUE(choose(plotX(100), QStringLiteral("マーカーを追加…")));
    MarkerDialog* d = markers().dialog();
    ASSERT_NE(d, nullptr);
    d->labelBox()->setCurrentText(QStringLiteral("輸血"));
    // Times of day are counted in half seconds here, so start + 20 is ten seconds later and start
    // + 3 * 7200 is three hours later.
    const int64_t start = dlg->state().markers.startHalfSeconds() + elapsedAt(plotX(100));
    struct Case {
        QString start, end;
        bool ok;
        const char* what;
    };
    const Case cases[] = {
        {timeOfDayText(start), QString(), true, "a point at the clicked time"},
        {QStringLiteral("ab:cd"), QString(), false, "no time"},
        {timeOfDayText(start), timeOfDayText(start), false, "an interval must end after it starts"},
        {timeOfDayText(start), timeOfDayText(start + 20), true, "ten seconds"},
        {timeOfDayText(start + 3 * 7200), QString(), false, "after the end of a one-hour recording"},
    };
    // One dialog serves all the cases, so both fields are set each time; otherwise the end of one
    // case would spoil the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d->startEdit()->setText(c.start);
        d->endEdit()->setText(c.end);
        EXPECT_EQ(d->okButton()->isEnabled(), c.ok) << d->problem().toStdString();
    }
    // An excluded point makes no sense: the flag goes with an interval only.
    d->startEdit()->setText(timeOfDayText(start));
    d->endEdit()->clear();
    // Setting the box from code works even where a user could not tick it, so the marker itself
    // must leave the flag out for a point.
    d->excludeBox()->setChecked(true);
    ASSERT_TRUE(d->marker());
    EXPECT_FALSE(d->marker()->exclude);
}

TEST_F(MarkerEditingTest, UndoOfADeletionBringsTheMarkerBackAndRedoDeletesItAgain) {
    writeEvents(kHeader + "300\t0\t手術開始\t-\t0\tn/a\n900\t120\t輸血\t-\t0\t2 単位\n");
    open();
    // A copy, not a reference: the list in the state changes below and is compared with this one.
    const std::vector<Marker> loaded = dlg->state().markers.markers();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(markers().undoAction()->shortcuts(), QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Z"))}));
    EXPECT_EQ(markers().redoAction()->shortcuts(), QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                                        QKeySequence(QStringLiteral("Ctrl+Y"))}));
    EXPECT_TRUE(dlg->actions().contains(markers().undoAction())) << "the keys work in the main window";

    // Index 1 is 輸血, the marker with a duration and a note, so a step that restored only time and
    // label would be noticed.
    markers().remove(1);
    EXPECT_EQ(markersOnDisk(), std::vector<Marker>({loaded[0]}));
    markers().undoAction()->trigger();
    EXPECT_EQ(dlg->state().markers.markers(), loaded);
    EXPECT_EQ(markersOnDisk(), loaded) << "the marker is back in the file, note and duration included";
    markers().redoAction()->trigger();
    EXPECT_EQ(markersOnDisk(), std::vector<Marker>({loaded[0]}));
    markers().undoAction()->trigger();
    // The step before this one already restored the loaded list. Loading is no step of its own, so
    // another undo must change neither the list nor the file.
    markers().undoAction()->trigger();  // nothing before the loaded markers
    EXPECT_EQ(markersOnDisk(), loaded);
}

TEST_F(MarkerEditingTest, AnEditChangesItsOwnMarkerAfterAnUndoMadeWhileTheDialogWasOpen) {
    writeEvents(kHeader + "300\t0\tA\t-\t0\tn/a\n900\t0\tB\t-\t0\tn/a\n");
    open();
    // With A gone, B sits at index 0 and the dialog opens on it. The undo then puts A at index 0
    // and moves B to 1. A dialog that kept the index would overwrite A, so it has to find its
    // marker by what it was.
    markers().remove(0);
    markers().edit(0);  // B
    ASSERT_NE(markers().dialog(), nullptr);
    markers().undo();  // A is back before B (Ctrl+Z in the list window)
    markers().dialog()->labelBox()->setCurrentText(QStringLiteral("B2"));
    markers().dialog()->okButton()->click();
    ASSERT_EQ(markersOnDisk().size(), 2u);
    EXPECT_EQ(markersOnDisk()[0].label, "A");
    EXPECT_EQ(markersOnDisk()[1].label, "B2");
}

TEST_F(MarkerEditingTest, AMalformedEventsFileIsNamedByItsLineAndReplacedOnlyWhenTheUserAgrees) {
    const std::string malformed = kHeader + "300\t0\t手術開始\t-\t0\tn/a\nsoon\t0\tX\t-\t0\tn/a\n";
    writeEvents(malformed);
    open();
    ASSERT_FALSE(services.messages.empty());
    // The reference is used only until the next message is recorded, because a container that
    // grows may move its elements.
    const std::u16string& told = services.messages.back().text;
    EXPECT_EQ(told.rfind(u"マーカーのファイルを読み込めません。\n", 0), 0u);
    EXPECT_NE(told.find(u"M.VMR.events.tsv line 3"), std::u16string::npos) << toUtf8(told);
    // The row before the bad line is valid but is not shown either. Saving a partly read list
    // would drop what could not be read.
    EXPECT_TRUE(dlg->state().markers.markers().empty()) << "a partly read list is never shown (or saved)";

    const size_t before = services.messages.size();
    // The answer has to wait in the queue before the OK click, since the question comes up during
    // the save.
    services.messageAnswers.push_back(MessageBoxResult::No);
    ASSERT_TRUE(choose(plotX(100), QStringLiteral("マーカーを追加…")));
    markers().dialog()->labelBox()->setCurrentText(QStringLiteral("体位変換"));
    markers().dialog()->okButton()->click();
    ASSERT_EQ(services.messages.size(), before + 1);
    EXPECT_EQ(services.messages.back().type, MessageBoxType::YesNo);
    EXPECT_EQ(onDisk(events()), malformed) << "not overwritten without asking";
    // A refused save also takes the new marker off the screen, so the list does not show something
    // the file lacks.
    EXPECT_TRUE(dlg->state().markers.markers().empty());

    services.messageAnswers.push_back(MessageBoxResult::Yes);
    ASSERT_TRUE(choose(plotX(100), QStringLiteral("マーカーを追加…")));
    markers().dialog()->labelBox()->setCurrentText(QStringLiteral("体位変換"));
    markers().dialog()->okButton()->click();
    ASSERT_EQ(markersOnDisk().size(), 1u);
    EXPECT_EQ(onDisk(dir / "M.VMR.events.tsv~"), malformed) << "the replaced file is kept as the backup";
    // Agreed once: the next change saves without asking again.
    const size_t asked = services.messages.size();
    // The undo empties the list and saves. The file is the viewer's own by now, so the number of
    // messages stays the same.
    markers().undo();
    EXPECT_EQ(services.messages.size(), asked);
}

// The tool added a marker while the viewer showed the measurement, and the
// viewer's next edit asked 上書きしますか？: yes lost the tool's marker, no
// lost the user's edit. Now the edit is made on top of the file as it is.
TEST_F(MarkerEditingTest, AChangeMadeElsewhereIsKeptAndAMarkerDeletedThereIsToldOf) {
    writeEvents(kHeader + "300\t0\t手術開始\t-\t0\tn/a\n");
    open();
    // Written after the measurement was opened, so the viewer's list still has one marker while
    // the file has two.
    writeEvents(kHeader + "300\t0\t手術開始\t-\t0\tn/a\n600\t0\t輸血\t-\t0\tn/a\n");  // by the tool
    const size_t before = services.messages.size();
    // The deletion is applied to the file as it now stands: 手術開始 goes and 輸血 stays. Writing out
    // the viewer's own list would have left no marker at all.
    markers().remove(0);
    EXPECT_EQ(services.messages.size(), before) << "nothing to ask";
    ASSERT_EQ(markersOnDisk().size(), 1u);
    EXPECT_EQ(markersOnDisk()[0].label, "輸血") << "the tool's marker kept, the user's deletion made";
    EXPECT_EQ(dlg->state().markers.markers(), markersOnDisk()) << "the screen shows it too";

    // The user edits 輸血, which the tool deletes while the dialog is open.
    markers().edit(0);
    ASSERT_NE(markers().dialog(), nullptr);
    // The dialog is open on 輸血, and this write leaves only 体位変換. The edit no longer finds its
    // marker, and adding it as a new one would bring back what was deleted elsewhere.
    writeEvents(kHeader + "900\t0\t体位変換\t-\t0\tn/a\n");
    markers().dialog()->labelBox()->setCurrentText(QStringLiteral("輸血2"));
    markers().dialog()->okButton()->click();
    ASSERT_EQ(services.messages.size(), before + 1);
    EXPECT_EQ(services.messages.back().text.rfind(
                  u"このマーカーはほかのプログラムで削除または変更されています。変更は保存されませんでした。", 0),
              0u);
    EXPECT_EQ(markersOnDisk().size(), 1u) << "the edit of a marker gone adds nothing";
    EXPECT_EQ(dlg->state().markers.markers(), markersOnDisk()) << "the list shown is the file's now";
    EXPECT_TRUE(services.remembered["markerLabels"].empty()) << "a label is remembered only once saved";

    // Undo takes back the user's own deletion, on top of the tool's change.
    markers().undo();
    ASSERT_EQ(markersOnDisk().size(), 2u);
    EXPECT_EQ(markersOnDisk()[0].label, "手術開始");
    EXPECT_EQ(markersOnDisk()[1].label, "体位変換");
}

TEST_F(MarkerEditingTest, ASaveThatFailsShowsItsCauseAndTakesTheChangeBack) {
    open();
    // From here on writes fail, so the marker gets as far as the save and has to be taken back
    // there.
    services.failWrites = true;
    ASSERT_TRUE(choose(plotX(100), QStringLiteral("マーカーを追加…")));
    markers().dialog()->labelBox()->setCurrentText(QStringLiteral("カニュレーション"));
    markers().dialog()->okButton()->click();
    ASSERT_FALSE(services.messages.empty());
    // The second line is the cause the failed write reported, passed on so that the user learns
    // more than that it failed.
    EXPECT_EQ(services.messages.back().text, u"マーカーを保存できません。\nInput/output error");
    EXPECT_TRUE(dlg->state().markers.markers().empty()) << "the screen shows what the file holds";
    EXPECT_FALSE(std::filesystem::exists(events()));
    EXPECT_TRUE(services.remembered["markerLabels"].empty()) << "a label is remembered only once saved";
}

TEST_F(MarkerEditingTest, AnotherMeasurementBringsItsOwnMarkersAndNoneWithoutAFile) {
    writeEvents(kHeader + "300\t0\t手術開始\t-\t0\tn/a\n");
    open();
    ASSERT_EQ(dlg->state().markers.markers().size(), 1u);
    // Addresses are compared, not contents: drawing must use the list in the state itself, because
    // a copy could fall behind after an edit.
    EXPECT_EQ(&markersToDraw(dlg->state()), &dlg->state().markers.markers()) << "the drawing's hook";
    // M.VMR is the only entry, so its removal leaves no measurement. Without one there is nothing
    // to attach a marker to, hence no editing.
    dlg->OnRemoveFromList();
    EXPECT_TRUE(dlg->state().markers.markers().empty());
    EXPECT_FALSE(dlg->state().markers.editable());
}

// The list's rows as a user reaches them: a double-click, a key, the row's
// context menu.
class MarkerListTest : public MarkerEditingTest {
protected:
    void SetUp() override {
        MarkerEditingTest::SetUp();
        // The events file must exist before open(). The onsets of 60, 2400 and 3000 s become 120,
        // 4800 and 6000 half seconds, and row, file order and index in the list agree, which the
        // tests below rely on.
        writeEvents(kHeader + "60\t0\tA\t-\t0\tn/a\n2400\t0\t大動脈遮断\t-\t0\tクランプ\n3000\t20\tC\t-\t0\tn/a\n");
        open();
        loaded = dlg->state().markers.markers();
        ASSERT_EQ(loaded.size(), 3u);
        ASSERT_TRUE(choose(plotX(100), QStringLiteral("マーカー一覧…")));
        w = markers().listWindow();
        ASSERT_NE(w, nullptr);
        t = w->table();
    }
    void TearDown() override {
        // A failed assertion in SetUp still leads here, possibly before the list window was
        // opened, so the pointer is checked.
        if (w && w->rowMenu()) w->rowMenu()->close();
        MarkerEditingTest::TearDown();
    }
    // The middle of the label cell, in coordinates of the viewport, which is where an item view
    // receives its mouse events.
    QPoint rowPoint(int row) const { return t->visualItemRect(t->item(row, 3)).center(); }
    void doubleClick(int row) {
        const QPoint p = rowPoint(row);
        // The order in which Qt delivers a double-click after the first press. On the release no
        // button is held any more, so the set of held buttons is empty for that event.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
            QMouseEvent e(type, p, t->viewport()->mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(t->viewport(), &e);
        }
    }
    void key(int row, Qt::Key k) {
        // Making the cell current also selects it, as a click would, so that the key has a row to
        // act on. Keys go to the table itself, unlike mouse events.
        t->setCurrentCell(row, 3);
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(t, &e);
    }
    QMenu* rowMenu(int row) {
        const QPoint p = rowPoint(row);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, t->viewport()->mapToGlobal(p));
        QApplication::sendEvent(t->viewport(), &e);
        return w->rowMenu();
    }
    std::vector<Marker> loaded;
    MarkerListWindow* w = nullptr;
    QTableWidget* t = nullptr;
};

TEST_F(MarkerListTest, EditOpensTheFormForTheMarkerOfItsRowNotAnotherOne) {
    // 2400 s are 40 minutes. The elapsed time is in column 1, the time of day in column 0, the
    // label in 3 and the note in 4.
    EXPECT_EQ(t->item(1, 1)->text(), QStringLiteral("0:40:00"));
    EXPECT_EQ(t->item(1, 4)->text(), QStringLiteral("クランプ"));
    EXPECT_EQ(t->item(1, 0)->text(), timeOfDayText(dlg->state().markers.startHalfSeconds() + 4800));
    struct Case {
        const char* how;
        int row;
        std::function<void(int)> act;
    };
    // The rows differ from case to case, so a form that stayed on the marker opened before would
    // be caught.
    const Case cases[] = {
        {"double-click", 1, [this](int r) { doubleClick(r); }},
        {"Enter", 2, [this](int r) { key(r, Qt::Key_Return); }},
        {"keypad Enter", 0, [this](int r) { key(r, Qt::Key_Enter); }},
        {"button", 2,
         [this](int r) {
             // The button acts on the selection and is not tied to a row, so the row is selected
             // first.
             t->selectRow(r);
             w->editButton()->click();
         }},
    };
    const GraphView before = dlg->state().view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.act(c.row);
        MarkerDialog* d = markers().dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->labelBox()->currentText(), QString::fromStdString(loaded[static_cast<size_t>(c.row)].label));
        // Closed without saving, so the next case opens its own dialog and the three markers stay
        // as loaded.
        d->close();
    }
    EXPECT_EQ(dlg->state().view.windowStart, before.windowStart) << "editing does not move the view";

    // The edit saved through the form changes that marker in the file.
    doubleClick(1);
    markers().dialog()->labelBox()->setCurrentText(QStringLiteral("B2"));
    markers().dialog()->okButton()->click();
    ASSERT_EQ(markersOnDisk().size(), 3u);
    EXPECT_EQ(markersOnDisk()[1].label, "B2");
    EXPECT_EQ(t->item(1, 3)->text(), QStringLiteral("B2")) << "the list follows";
}

TEST_F(MarkerListTest, TheRowsMenuShowsEditsAndDeletesThatRowsMarker) {
    QMenu* menu = rowMenu(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entryTexts(menu), QStringList({QStringLiteral("表示"), QStringLiteral("編集…"), QStringLiteral("削除")}));

    // A copy of the view: the one in the state is changed by the next action.
    const GraphView before = dlg->state().view;
    menu->actions()[0]->trigger();
    menu->close();
    const GraphView& v = dlg->state().view;
    EXPECT_EQ(v.windowEnd - v.windowStart, before.windowEnd - before.windowStart) << "the window keeps its length";
    const auto elapsed = elapsedOfSamples(dlg->state().record);
    // Showing a marker puts it in the middle of the window. The middle sample may lie up to 2 half
    // seconds, one second, from the marker's 4800.
    EXPECT_NEAR(static_cast<double>(elapsed[static_cast<size_t>((v.windowStart + v.windowEnd) / 2)]), 4800.0, 2.0);

    menu = rowMenu(2);
    ASSERT_NE(menu, nullptr);
    menu->actions()[1]->trigger();
    menu->close();
    ASSERT_NE(markers().dialog(), nullptr);
    EXPECT_EQ(markers().dialog()->labelBox()->currentText(), QStringLiteral("C"));
    markers().dialog()->close();

    // A right click on an unselected row acts on that row, not the selection.
    t->selectRow(0);
    menu = rowMenu(1);
    ASSERT_NE(menu, nullptr);
    menu->actions()[2]->trigger();
    menu->close();
    EXPECT_EQ(markersOnDisk(), std::vector<Marker>({loaded[0], loaded[2]}));
}

TEST_F(MarkerListTest, DeleteRemovesTheSelectedMarkersAndUndoBringsThemBack) {
    EXPECT_TRUE(w->actions().contains(markers().undoAction())) << "Ctrl+Z works in the list window";
    // Removes the marker that has a note, so the comparison after the undo also covers the note.
    key(1, Qt::Key_Delete);
    EXPECT_EQ(markersOnDisk(), std::vector<Marker>({loaded[0], loaded[2]}));
    EXPECT_EQ(t->rowCount(), 2);
    markers().undoAction()->trigger();
    EXPECT_EQ(markersOnDisk(), loaded) << "the marker is back, note included";
    EXPECT_EQ(t->rowCount(), 3);

    // Two rows at once: each deletion one step of undo.
    t->clearSelection();
    // Rows 0 and 2, with one left between them. Once row 0 is gone, the marker of row 2 sits at
    // index 1, so deleting by the old numbers from the top would hit the wrong one or none.
    t->selectionModel()->select(t->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    t->selectionModel()->select(t->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->deleteButton()->click();
    EXPECT_EQ(markersOnDisk(), std::vector<Marker>({loaded[1]}));
    // Two undos for two deleted markers; a single one would bring back only the marker deleted
    // last.
    markers().undoAction()->trigger();
    markers().undoAction()->trigger();
    EXPECT_EQ(markersOnDisk(), loaded);

    t->clearSelection();
    // Clearing the selection leaves a current cell, so that is taken away too before the button is
    // checked.
    t->setCurrentCell(-1, -1);
    EXPECT_FALSE(w->deleteButton()->isEnabled()) << "nothing selected, nothing to delete";
}

TEST_F(MarkerListTest, TheColumnsDoNotNarrowWhenTheRowsChange) {
    // The long label widens column 3 first, so there is a width that could shrink again when its
    // row goes.
    markers().edit(1);
    markers().dialog()->labelBox()->setCurrentText(QStringLiteral("とても長いラベルのマーカーその一"));
    markers().dialog()->okButton()->click();
    std::vector<int> widths;
    // Four columns are measured; the fifth, the note, is left out.
    for (int c = 0; c < 4; ++c) widths.push_back(t->columnWidth(c));
    // QTableView declares sizeHintForColumn protected, while it is public in QAbstractItemView,
    // hence the cast. The call is virtual and still gives the table's own answer.
    EXPECT_GE(widths[3], static_cast<const QAbstractItemView*>(t)->sizeHintForColumn(3)) << "a long label fits";
    // The long label goes first, then A. The row left is C, whose short label would need far less
    // width.
    markers().remove(1);
    markers().remove(0);
    ASSERT_EQ(t->rowCount(), 1);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t->columnWidth(c), widths[static_cast<size_t>(c)]) << "column " << c;
}

TEST_F(MarkerListTest, TheListOpensWithItsWholeFrameInsideTheScreensWorkArea) {
    // The work area leaves out the parts of the screen a desktop keeps for itself, such as a
    // panel, so it can be smaller than the screen.
    const QRect work = dlg->screen()->availableGeometry();
    struct Case {
        const char* what;
        QRect where;
    };
    const Case cases[] = {
        {"left below the screen", QRect(work.right() - 100, work.bottom() - 50, 400, 300)},
        {"above and left of it", QRect(work.left() - 500, work.top() - 500, 400, 300)},
        {"larger than the screen", QRect(work.topLeft(), work.size() + QSize(300, 300))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hidden first, so that showList() has to open the window again from a place it could
        // really have been left at.
        w->hide();
        w->setGeometry(c.where);
        markers().showList();
        // The frame includes title bar and borders. Checking the inner area alone would let a
        // title bar above the screen pass, and the window could not be moved any more.
        EXPECT_TRUE(work.contains(w->frameGeometry())) << work.width() << "x" << work.height();
    }
}
// On a week with restarts, some of them back, the dialog said 経過 89:36:36.5
// where the read-out said 17:36:36 and the table 322596 s. The dialog's time
// field and elapsed label and the list tell the clock's own times of the
// sample clicked, in its one text.
TEST_F(MarkerEditingTest, TheDialogAndTheListTellTheClocksTimesOfTheSampleClickedOnAWeek) {
    SynthOptions o;
    o.hours = 168;
    o.seed = 5;
    o.restarts = 21;
    // Each pair is a sample number and a step in seconds: after 30 hours the clock goes back one
    // hour, after 100 hours three hours. The same time of day then occurs twice, and the count of
    // samples no longer gives the time.
    o.stepsBack = {{30 * 7200, 3600}, {100 * 7200, 10800}};
    openSynthesized(o);
    const MeasurementRecord& r = dlg->state().record;
    ASSERT_GE(r.sampleCount, 7 * 24 * 7200);
    const RecordingClock clock(r);
    // Without a step back the times would agree anyway and the test would show nothing.
    ASSERT_TRUE(clock.stepsBack());
    // Takes k = 1, 3, 5, 7 and 9 tenths of the recording. With 1,209,600 samples and steps at
    // 216,000 and 720,000, the first lies before both steps, the next two between them and the
    // last two after them.
    for (int k = 1; k < 10; k += 2) {
        const auto i = static_cast<int32_t>(int64_t{r.sampleCount} * k / 10 + 2 * k + 1);
        // Puts the window's start 100 samples before the wanted one, so that it is on screen and
        // can be reached by a click near the left edge.
        dlg->state().view.windowStart = i - 100;
        dlg->state().view.windowEnd = i - 100 + dlg->state().layout.graph.samplesPerWidth;
        // Walks right from the plot's left edge to the first pixel whose sample is at or past the
        // wanted one. A pixel without a sample counts as -1 and is passed over.
        int x = plotX(0);
        while (sampleUnderPointer(dlg->state().view, dlg->state().layout.graph, r, x).value_or(-1) < i) ++x;
        // The sample really under that pixel, which can lie a little past i, since a pixel may
        // stand for several samples. The texts below are compared for this one.
        const int32_t at = *sampleUnderPointer(dlg->state().view, dlg->state().layout.graph, r, x);
        ASSERT_TRUE(choose(x, QStringLiteral("マーカーを追加…"))) << i;
        MarkerDialog* d = markers().dialog();
        ASSERT_NE(d, nullptr);
        const SampleClock told = sampleClock(clock, at);
        const QString time = QString::fromStdString(told.timeOfDay);
        const QString elapsed = QString::fromStdString(told.elapsed);
        EXPECT_EQ(d->startEdit()->text(), time) << at;
        // The label carries the sample number, so the marker's row can be found in the list among
        // those of the earlier rounds.
        d->labelBox()->setCurrentText(QStringLiteral("s%1").arg(at));
        bool labelled = false;
        // The dialog has several labels and no accessor for this one, so it is enough that one of
        // them starts with the expected elapsed time.
        for (QLabel* l : d->findChildren<QLabel*>())
            labelled |= l->text().startsWith(QStringLiteral("経過 ") + elapsed);
        EXPECT_TRUE(labelled) << at << " " << told.elapsed;
        d->okButton()->click();
        ASSERT_TRUE(choose(x, QStringLiteral("マーカー一覧…")));
        QTableWidget* t = markers().listWindow()->table();
        // Label, time of day and elapsed time must agree in the same row; matches spread over
        // different rows do not count.
        bool listed = false;
        for (int row = 0; row < t->rowCount(); ++row)
            listed |= t->item(row, 3)->text() == QStringLiteral("s%1").arg(at) && t->item(row, 0)->text() == time &&
                      t->item(row, 1)->text() == elapsed;
        EXPECT_TRUE(listed) << at;
    }
}

// An hour from the start, then a restart stamped 30 minutes back for 20
// minutes: an artefact at 2000-2100 s holds 200 samples of each stretch,
// and the window left out only the first stretch's.
TEST_F(MarkerEditingTest, TheStatisticsWindowLeavesOutEverySampleOfAnExclusionAfterARestartBack) {
    writeEvents(kHeader + "2000\t100\tアーチファクト\t-\t1\tn/a\n");
    SynthOptions o;
    o.hours = 4.0 / 3.0;
    // At sample 7200, one hour in, the clock goes back 1800 s, so the second stretch runs from
    // 1800 to 3000 s. The seconds 2000 to 2100 are samples 4000 to 4200 and again 7600 to 7800.
    o.stepsBack = {{7200, 1800}};
    openSynthesized(o);
    ASSERT_EQ(dlg->state().record.sampleCount, 9600);
    ASSERT_TRUE(choose(plotX(100), QStringLiteral("統計…")));
    StatisticsWindow* w = dlg->statisticsWindow();
    ASSERT_NE(w, nullptr);
    // 400 samples are left out, 200 in each stretch: 9200 / 9600 is 95.8 percent. Leaving out the
    // first stretch's alone would give 97.9.
    EXPECT_EQ(w->rows()[2].whole, QStringLiteral("95.8")) << "9,200 of 9,600 samples";
}

// The phase before the first marker showed the files' English "start" in
// the Japanese window; a marker the user labelled "start" is a label and
// keeps it.
TEST_F(MarkerEditingTest, TheOpeningPhaseIsNamedInTheWindowsLanguage) {
    writeEvents(kHeader + "600\t0\tstart\t-\t0\tn/a\n");
    open();
    ASSERT_TRUE(choose(plotX(100), QStringLiteral("統計…")));
    StatisticsWindow* w = dlg->statisticsWindow();
    ASSERT_NE(w, nullptr);
    QTableWidget* t = w->phaseTable();
    // One marker at 600 s makes two phases, the one before it and its own. Both would be called
    // "start" if the window did not name the first in its own language.
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("開始"));
    EXPECT_EQ(t->item(1, 0)->text(), QStringLiteral("start"));
    // The visible window and the whole measurement come first, so the phases start at index 2.
    ASSERT_EQ(w->rangeBox()->count(), 4);
    EXPECT_TRUE(w->rangeBox()->itemText(2).startsWith(QStringLiteral("開始 (")))
        << w->rangeBox()->itemText(2).toStdString();
    EXPECT_TRUE(w->rangeBox()->itemText(3).startsWith(QStringLiteral("start (")))
        << w->rangeBox()->itemText(3).toStdString();
    // The files and the tool keep the word.
    EXPECT_EQ(phasesOf(dlg->state().markers.markers(), 7200).front().name, "start");
}

TEST_F(MarkerEditingTest, TheStatisticsWindowHasOneRowPerPhaseAndLeavesExcludedIntervalsOut) {
    // The points at 600 and 1800 s divide the hour into three phases, and the interval of 300 s at
    // 1200 s adds one of its own that overlaps the second. The excluded interval at 2000 s makes
    // no phase but takes its samples out of the figures.
    writeEvents(kHeader +
                "600\t0\t手術開始\t-\t0\tn/a\n1200\t300\t人工心肺\t-\t0\tn/a\n1800\t0\t手術終了\t-\t0\tn/a\n"
                "2000\t400\tアーチファクト\t-\t1\tn/a\n");
    open();
    ASSERT_TRUE(choose(plotX(100), QStringLiteral("統計…")));
    StatisticsWindow* w = dlg->statisticsWindow();
    ASSERT_NE(w, nullptr);

    StatisticsSettings s;
    const MeasurementRecord& r = dlg->state().record;
    const RecordingClock clock(r);
    // The window has to leave out the same samples, so the expected figures are computed with the
    // exclusions worked out from the same markers and clock.
    s.excluded = excludedSamples(dlg->state().markers.markers(), clock);
    ASSERT_EQ(s.excluded.size(), 1u);
    // Phases between points come first and intervals after them, which is why 人工心肺 is the last row
    // although it starts before 手術終了.
    const std::vector<PhaseStatistics> expected = statisticsByPhase(r, dlg->state().markers.markers(), s, clock);
    const std::vector<QStringList> rows = phaseRows(expected, clock.startOfDay());

    QTableWidget* t = w->phaseTable();
    ASSERT_EQ(t->rowCount(), 4) << "start, 手術開始, 手術終了, and the interval 人工心肺; the artefact is no phase";
    // The table breaks a cell's text over two lines where the plain rows have a space, so the line
    // breaks are replaced before comparing.
    for (int row = 0; row < t->rowCount(); ++row)
        for (int c = 0; c < t->columnCount(); ++c)
            EXPECT_EQ(t->item(row, c)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
                      rows[static_cast<size_t>(row)][c])
                << row << "," << c;
    EXPECT_EQ(t->item(3, 0)->text(), QStringLiteral("人工心肺"));
    // A phase's start as the time of day, the elapsed time in brackets: a
    // table of elapsed times alone left the clock on the wall to be worked out.
    const auto dayClock = [](int64_t half) {
        return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(half / 7200),
                                 static_cast<long long>(half / 120 % 60), static_cast<long long>(half / 2 % 60));
    };
    // The marker at 600 s is 1200 half seconds after the start, ten minutes.
    EXPECT_EQ(t->item(1, 1)->text(), dayClock(clock.startOfDay() + 1200) + QStringLiteral("\n(0:10:00)"));
    EXPECT_EQ(w->tabs()->tabText(1), QStringLiteral("全区間"));
    // The copy takes the table of the tab shown.
    w->tabs()->setCurrentIndex(1);
    w->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), phaseTsv(phaseHeadings(s), rows));
    w->tabs()->setCurrentIndex(0);

    // The whole measurement leaves the artefact's samples out as no data.
    const MeasurementStatistics whole = computeStatistics(r, {0, r.sampleCount}, s);
    // Default settings without exclusions, as a counter-check: if both counts were equal, the
    // exclusion would have had no effect.
    StatisticsSettings without;
    EXPECT_LT(whole.rso2.valid, computeStatistics(r, {0, r.sampleCount}, without).rso2.valid);
    // A missing share becomes -100.0, a text no real share has, so the comparison fails plainly
    // instead of reading an empty optional.
    const QString share = QString::number(100.0 * whole.rso2.share.value_or(-1), 'f', 1);
    EXPECT_EQ(w->rows()[2].whole, share);

    // The selector: the visible window, the whole, then each phase.
    ASSERT_EQ(w->rangeBox()->count(), 6);
    EXPECT_EQ(w->rangeBox()->itemText(5), phaseTitle(expected[3].phase, clock.startOfDay()));
    // The interval runs from 1200 to 1500 s, which is 2400 to 3000 half seconds after the start.
    EXPECT_EQ(w->rangeBox()->itemText(5), QStringLiteral("人工心肺 (") + dayClock(clock.startOfDay() + 2400) +
                                              QStringLiteral("–") + dayClock(clock.startOfDay() + 3000) +
                                              QStringLiteral(", 0:20:00–0:25:00)"));
    // The choice replaces the visible window in column 1, both in its heading and in its figures,
    // while the column for the whole measurement stays for comparison.
    w->rangeBox()->setCurrentIndex(5);
    EXPECT_EQ(w->table()->horizontalHeaderItem(1)->text(), QStringLiteral("人工心肺"));
    const auto phaseRowsNow = statisticsRows(expected[3].statistics, whole, s);
    for (size_t k = 0; k < phaseRowsNow.size(); ++k)
        EXPECT_EQ(w->rows()[k].visible, phaseRowsNow[k].visible) << phaseRowsNow[k].label.toStdString();

    // Its marker deleted, the phase is gone from the selector and the table.
    markers().remove(1);
    QApplication::processEvents();
    w->refresh();
    EXPECT_EQ(w->phaseTable()->rowCount(), 3);
    // The chosen entry no longer exists. Keeping its number would point past the end of the
    // shorter selector, so the choice goes back to the first entry.
    EXPECT_EQ(w->rangeBox()->currentIndex(), 0) << "back to the visible window";
}

}  // namespace
