// SPDX-License-Identifier: Apache-2.0
// The list commands driven through the real window: opening files, selecting
// a line and removing it, with scripted dialogs and message boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "DialogFixture.h"
#include "QtAppFixture.h"
#include "app/CNIRS_VX31App.h"
#include "app/CNIRS_VX31Dlg.h"
#include "data/SyntheticMeasurement.h"
#include "library/ListCommands.h"
#include "library/ListTestFiles.h"
#include "platform/Text.h"
#include "platform/qt/QtControls.h"
#include "platform/testing/ScriptedServices.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

// Lets a test look at the window while the open dialog is up.
class ProbingServices : public ScriptedServices {
public:
    // The probe runs before the scripted answer is returned, so it sees the window in the middle
    // of the open command, with the button's click still being handled.
    std::vector<std::u16string> openFileDialog(std::u16string_view filter, bool multiSelect) override {
        // Most tests leave onOpen unset, and calling an empty std::function throws, hence the
        // check.
        if (onOpen) onOpen(multiSelect);
        return ScriptedServices::openFileDialog(filter, multiSelect);
    }
    std::function<void(bool)> onOpen;
};

// Commands go in through the widgets, results are read back from both the widgets and the state. A
// test that compares only one side could miss a box that no longer matches the list behind it.
class ListCommandsTest : public test::DialogFixture<ProbingServices> {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        startDialog();
    }
    // A binary file whose start minute tells which file was loaded.
    std::u16string binary(const std::string& name, uint8_t minute = 0x10) {
        // The six bytes are year, month, day, hour, minute and second, written so that their hex
        // digits read as decimal: 0x12 0x03 0x04 0x10 0x10 0x30 is listed as 2012年03月04日 10:10:30.
        // A minute of 0x44 therefore loads as startMinute 44, not 68.
        test::writeBytes(dir / name, test::binaryFile(0x12, 0x03, 0x04, 0x10, minute, 0x30));
        return path(name);
    }
    std::u16string csv(const std::string& name) {
        test::writeText(dir / name, test::csvFile());
        return path(name);
    }

    // The answer must be queued before the click: click() runs the whole command, dialog included,
    // before it returns.
    void open(std::vector<std::u16string> paths) {
        services.openAnswers.push_back(std::move(paths));
        static_cast<QPushButton*>(dlg->control(IDC_OPEN))->click();
    }
    QListWidget* listBox() const { return static_cast<QListWidget*>(dlg->control(IDC_LIST)); }
    // Reads the text the box shows. names() reads the state instead, so a test can tell a list
    // that changed from a box that was redrawn.
    std::vector<std::u16string> lines() const {
        std::vector<std::u16string> out;
        for (int i = 0; i < listBox()->count(); ++i) out.push_back(fromQString(listBox()->item(i)->text()));
        return out;
    }
    std::vector<std::u16string> names() const {
        std::vector<std::u16string> out;
        for (const ListEntry& e : list().entries()) out.push_back(baseName(e.path));
        return out;
    }
    // The user picks line i (mouse or arrow keys).
    void userSelects(int i) { listBox()->setCurrentRow(i); }
    // QAbstractButton::click() does nothing on a disabled button, so this can remove no more than
    // a user could.
    void clickRemove() { static_cast<QPushButton*>(dlg->control(IDC_REMOVE))->click(); }
    MeasurementList& list() const { return dlg->state().list; }
    MeasurementRecord& record() const { return dlg->state().record; }
    std::vector<std::u16string> messageTexts() const {
        std::vector<std::u16string> out;
        for (const auto& m : services.messages) out.push_back(m.text);
        return out;
    }
};

// Code unit order puts capitals first: A (0x41), a (0x61), b (0x62). The files are given in
// another order, so the sorting shows. Both spellings of a.vmr must be able to exist side by side
// in the test folder.
TEST_F(ListCommandsTest, BatchIsSortedByUtf16UnitsAndNothingIsLoaded) {
    bool disabledWhileOpen = false, multi = false;
    // The lambda holds references to this test's local variables, so the dialog must not be opened
    // through it after the test body ends.
    services.onOpen = [&](bool multiSelect) {
        disabledWhileOpen = !dlg->control(IDC_OPEN)->isEnabled();
        multi = multiSelect;
    };
    open({csv("b.csv"), binary("A.vmr"), binary("a.vmr")});

    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"A.vmr            2012年03月04日 10:10:30",
                                                    u"a.vmr            2012年03月04日 10:10:30",
                                                    u"b.csv            2012年03月04日 10:20:30"}));
    // An opened file's label is its full path, while the line in the box carries only the name,
    // padded to 16 columns, a space and the date.
    EXPECT_EQ(list().EntryAt(0).path, path("A.vmr"));
    EXPECT_EQ(list().EntryAt(0).label, path("A.vmr"));
    EXPECT_EQ(list().Source(), ListSource::OpenedFiles);
    EXPECT_EQ(services.openFilters, (std::vector<std::u16string>{u"VMR/CSVファイル(*.vmr;*.csv)|*.vmr;*.csv||"}));
    EXPECT_TRUE(multi);
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(dlg->control(IDC_OPEN)->isEnabled());
    // Opening only lists: no entry is selected, and the record stays empty until the user picks a
    // line.
    EXPECT_EQ(list().SelectedIndex(), -1);
    EXPECT_EQ(record().sampleCount, 0);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ListCommandsTest, DuplicateIsReportedAndTheOthersAreAppendedAfterTheList) {
    open({binary("m.vmr")});
    open({binary("b.vmr"), path("m.vmr"), csv("a.csv")});

    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"m.vmrは追加済みです。");
    EXPECT_FALSE(services.messages[0].caption.has_value());  // the application's name
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"m.vmr", u"a.csv", u"b.vmr"}));
}

// Opening files replaces a card list instead of adding to it, so the same path in both is no
// duplicate. The label changing from the bare name to the full path shows that the entry is a new
// one.
TEST_F(ListCommandsTest, SdCardListIsReplacedWithoutDuplicateMessage) {
    const std::u16string p = binary("A.VMR");
    list().Append(u"A.VMR line", p, u"A.VMR");
    list().SetSource(ListSource::SdCard);
    open({p});
    EXPECT_TRUE(services.messages.empty());
    ASSERT_EQ(list().Count(), 1);
    EXPECT_EQ(list().EntryAt(0).label, p);
    EXPECT_EQ(list().Source(), ListSource::OpenedFiles);
}

// The batch is cut to 128 before it is sorted. The names come in as f129 down to f000, so the cut
// keeps f129 to f002 and drops f001, f000 and zz.vmr. Sorting first would have kept f000 to f127
// instead.
TEST_F(ListCommandsTest, BatchKeepsTheFirst128AndIgnoresLaterDuplicates) {
    open({binary("zz.vmr")});
    std::vector<std::u16string> batch;
    for (int k = 129; k >= 0; --k) {
        char name[16];
        // Three digits cover 0 to 129, and a name such as f129.vmr takes 9 of the 16 bytes with
        // its terminator.
        std::snprintf(name, sizeof name, "f%03d.vmr", k);
        batch.push_back(binary(name));
    }
    batch.push_back(path("zz.vmr"));  // already listed, but the batch is full
    open(batch);

    EXPECT_TRUE(services.messages.empty());
    ASSERT_EQ(list().Count(), 1 + 128);
    // Index 0 is zz.vmr from the first batch, so the sorted batch fills 1 to 128.
    EXPECT_EQ(names()[1], u"f002.vmr");
    EXPECT_EQ(names()[128], u"f129.vmr");
}

TEST_F(ListCommandsTest, UnsuitableFilesAreSkippedSilently) {
    auto noMagic = test::binaryFile(0x12, 1, 2, 3, 4, 5);
    // The format mark starts at the first byte, so changing that byte alone makes the file
    // unsuitable although its name is right.
    noMagic[0] = 'X';
    test::writeBytes(dir / "bad.vmr", noMagic);
    // One file for each reason to skip: a mixed-case extension, a foreign one, a missing format
    // mark, two files that do not exist, and a name too short to hold an extension. Only x.VMR
    // passes.
    open({binary("x.Vmr"), binary("x.txt"), binary("x.VMR"), path("bad.vmr"), path("gone.vmr"), path("gone.csv"),
          path("ab")});
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"x.VMR"}));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ListCommandsTest, BatchWithoutUsableFileLeavesAnSdCardListUsable) {
    const std::u16string p = binary("CARD.VMR", 0x44);
    list().Append(u"CARD.VMR line", p, u"CARD.VMR");
    list().SetSource(ListSource::SdCard);
    // Neither file is usable, so the card list must not be cleared and its source must not change.
    // Emptying it before the batch is checked would lose entries the user can still load.
    open({path("gone.vmr"), binary("x.Vmr")});
    EXPECT_EQ(list().Source(), ListSource::SdCard);
    ASSERT_EQ(lines(), (std::vector<std::u16string>{u"CARD.VMR line"}));
    userSelects(0);
    // 0x44 read as decimal digits: the entry of the card list still loads its own file.
    EXPECT_EQ(record().startMinute, 44);
}

TEST_F(ListCommandsTest, CancelledDialogChangesNothing) {
    open({binary("a.vmr")});
    // An empty answer stands for a cancelled dialog. It must also enable the open button again,
    // which is disabled while the dialog is up.
    open({});
    EXPECT_EQ(list().Count(), 1);
    EXPECT_TRUE(dlg->control(IDC_OPEN)->isEnabled());
}

TEST_F(ListCommandsTest, LongNameEndsInEllipsisAndSpace) {
    open({binary("abcdefghijklmnop.vmr")});
    // The first 13 characters stay, then come the ellipsis and a space, then the space that
    // separates name and date.
    EXPECT_EQ(lines()[0], u"abcdefghijklm…  2012年03月04日 10:10:30");
}

TEST_F(ListCommandsTest, CsvWithoutMagicIsListedWithZeroDateAndFailsOnSelection) {
    // The content is a binary measurement under a .csv name. A .csv is listed without a check of
    // its content, unlike a .vmr, so the mismatch shows only when the line is selected.
    test::writeBytes(dir / "bin.csv", test::binaryFile(0x12, 1, 2, 3, 4, 5));
    open({path("bin.csv"), binary("ok.vmr", 0x21)});
    EXPECT_EQ(lines()[0], u"bin.csv          2000年00月00日 00:00:00");

    // bin.csv sorts before ok.vmr, so row 0 is the unreadable one. A wrong format gives two
    // messages, its cause and then the general one; a missing file gives the general one alone.
    userSelects(0);
    EXPECT_EQ(messageTexts(),
              (std::vector<std::u16string>{u"フォーマットが異なります。", u"データを読み込みできません。"}));
    EXPECT_EQ(record().sampleCount, 0);

    // After a failed load a readable entry loads normally.
    userSelects(1);
    EXPECT_EQ(record().startMinute, 21);
    EXPECT_EQ(services.messages.size(), 2u);
}

TEST_F(ListCommandsTest, SelectingLoadsWithTheChosenMovingAverage) {
    open({binary("a.vmr", 0x11), csv("b.csv")});
    // The average is set before the selection because the load is what applies it to the record.
    static_cast<QComboBox*>(dlg->control(IDC_AVERAGE))->setCurrentIndex(2);
    userSelects(0);
    EXPECT_EQ(record().startMinute, 11);
    EXPECT_EQ(record().sampleCount, 4);
    EXPECT_GT(services.busyCount, 0);
    // A depth of zero means that each start of the busy state was matched by an end; a count above
    // zero means there was one at all.
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_FLOAT_EQ(record().smoothRso2[1], 65.0f);

    userSelects(1);
    EXPECT_EQ(record().startMinute, 20);

    // Going back reads the file again: an edit in between shows.
    binary("a.vmr", 0x15);
    // Row 1 was current in between, so this is a real change of selection. The minute 15 in place
    // of 11 shows that nothing was kept from the first load.
    userSelects(0);
    EXPECT_EQ(record().startMinute, 15);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ListCommandsTest, SelectingResetsTheTimeWindow) {
    SynthOptions options;
    // One hour is 7200 half seconds, longer than the 900 the window shows, so the end of the new
    // window is not set by the end of the recording.
    options.hours = 1.0;
    test::writeBytes(dir / "long.vmr", synthesizeBinaryMeasurement(options));
    open({path("long.vmr")});
    GraphView& view = dlg->state().view;
    // A window left over from earlier work, which the load must replace: 500 to 3000 becomes 0 to
    // 900.
    view.windowStart = 500;
    view.windowEnd = 3000;
    userSelects(0);
    ASSERT_GT(record().durationHalfSeconds, 900);
    EXPECT_EQ(view.windowStart, 0);
    EXPECT_EQ(view.windowEnd, 900);  // samplesPerWidth of a 1280-pixel screen
}

TEST_F(ListCommandsTest, MissingFileGivesOneMessageAndKeepsTheRecord) {
    open({binary("a.vmr", 0x11), binary("b.vmr", 0x12)});
    userSelects(0);
    // The file goes after it was listed, so the failure comes at the load and not at the opening.
    fs::remove(dir / "b.vmr");
    userSelects(1);
    EXPECT_EQ(messageTexts(), (std::vector<std::u16string>{u"データを読み込みできません。"}));
    // The failed load leaves the record of a.vmr in place instead of emptying it.
    EXPECT_EQ(record().startMinute, 11);
}

TEST_F(ListCommandsTest, RemovingTheMiddleLoadsItsSuccessorAndRebuildsLines) {
    open({binary("a.vmr", 0x01), binary("b.vmr", 0x02), binary("c_with_a_long_name.vmr", 0x03)});
    EXPECT_EQ(lines()[2], u"c_with_a_long…  2012年03月04日 10:03:30");
    binary("a.vmr", 0x09);  // edited since it was listed
    userSelects(1);
    EXPECT_EQ(record().startMinute, 2);

    // Removing index 1 moves c from index 2 to 1, so the selected index stays 1 but now means
    // another file, which has to be loaded.
    clickRemove();
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"a.vmr", u"c_with_a_long_name.vmr"}));
    // The lines are made anew from the files: a.vmr shows minute 09 from its edit, not the 01 it
    // was listed with. A cut name has one space after the ellipsis here and two when first listed.
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"a.vmr            2012年03月04日 10:09:30",
                                                    u"c_with_a_long… 2012年03月04日 10:03:30"}));
    EXPECT_EQ(list().SelectedIndex(), 1);
    EXPECT_EQ(listBox()->currentRow(), 1);
    EXPECT_EQ(record().startMinute, 3);
    EXPECT_TRUE(services.messages.empty());
}

// The fault guarded: the list box telling of its own showing of the state
// as if the user had chosen, loading a measurement no one asked for (or
// again). The selection lives in the state; the box only shows it.
TEST_F(ListCommandsTest, ShowingTheStatesSelectionLoadsNothing) {
    open({binary("a.vmr", 0x01), binary("b.vmr", 0x02), binary("c.vmr", 0x03)});
    // The selection is changed in the state alone, and showList then brings the box into line. An
    // unchanged sampleCount proves that the box's own signal was not taken for a user's choice.
    list().Select(2);
    dlg->showList();
    EXPECT_EQ(listBox()->currentRow(), 2);
    EXPECT_EQ(listBox()->selectedItems().size(), 1);
    EXPECT_EQ(record().sampleCount, 0);
    // Row 1 differs from the row shown, so the box reports a change. This also proves that showing
    // the state did not leave the box silent for good.
    userSelects(1);  // the user's choice loads
    EXPECT_EQ(list().SelectedIndex(), 1);
    EXPECT_EQ(record().startMinute, 2);
}

TEST_F(ListCommandsTest, RemovingTheLastSelectsTheNewLast) {
    open({binary("a.vmr", 0x01), binary("b.vmr", 0x02), binary("c.vmr", 0x03)});
    // Index 2 is the last of three. No successor exists, so the selection falls back to index 1
    // and b.vmr is loaded.
    userSelects(2);
    clickRemove();
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"a.vmr", u"b.vmr"}));
    EXPECT_EQ(list().SelectedIndex(), 1);
    EXPECT_EQ(record().startMinute, 2);

    // A second click removes the entry selected at that moment.
    clickRemove();
    // The first removal left b.vmr selected, so the second click removes that one without a new
    // choice by the user.
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"a.vmr"}));
    EXPECT_EQ(record().startMinute, 1);
}

TEST_F(ListCommandsTest, RemovingTheOnlyEntryEmptiesListAndRecord) {
    open({binary("a.vmr", 0x01)});
    userSelects(0);
    ASSERT_GT(record().sampleCount, 0);
    clickRemove();
    EXPECT_EQ(list().Count(), 0);
    EXPECT_EQ(listBox()->count(), 0);
    EXPECT_EQ(list().SelectedIndex(), -1);
    EXPECT_EQ(record().sampleCount, 0);
    // An emptied list keeps its source, so it does not turn back into a card list.
    EXPECT_EQ(list().Source(), ListSource::OpenedFiles);

    // The next batch fills it as a new list.
    open({binary("b.vmr")});
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"b.vmr"}));
}

TEST_F(ListCommandsTest, FocusingTheListSelectsAndLoadsNothing) {
    open({binary("a.vmr"), binary("b.vmr")});
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // On gaining focus a Qt item view without a current item makes its first one current but does
    // not select it. Treating "current" as "chosen" would load a file when the user merely tabs
    // through the window.
    QApplication::sendEvent(listBox(), &focusIn);
    EXPECT_EQ(listBox()->currentRow(), 0);  // current, but not selected
    EXPECT_EQ(list().SelectedIndex(), -1);
    EXPECT_EQ(record().sampleCount, 0);
    // The remove command goes by the state's selection, which is still -1, and not by the row that
    // has the focus.
    clickRemove();
    EXPECT_EQ(list().Count(), 2);

    // Clicking the line that is already current selects and loads it.
    listBox()->item(0)->setSelected(true);
    EXPECT_EQ(list().SelectedIndex(), 0);
    EXPECT_EQ(record().sampleCount, 4);
}

TEST_F(ListCommandsTest, RemoveWithoutSelectionDoesNothing) {
    open({binary("a.vmr"), binary("b.vmr")});
    clickRemove();
    EXPECT_EQ(list().Count(), 2);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ListCommandsTest, UnreadableRemainingFileKeepsItsLineWithZeroDate) {
    list().SetSource(ListSource::SdCard);
    for (const char* n : {"A.VMR", "B.VMR", "C.VMR"}) {
        // Entries are put into the state directly, as a card list with plain names for lines. The
        // rebuilt lines further down have the padded name and date instead.
        const std::u16string p = binary(n, 0x07);
        list().Append(fromUtf8(n), p, fromUtf8(n));
    }
    dlg->showList();  // the state changed behind the window's commands
    userSelects(1);
    fs::remove(dir / "A.VMR");
    clickRemove();
    // B.VMR was removed by the user and A.VMR only lost its file. Its line stays with a zero date,
    // because a file that cannot be read is no reason to drop an entry nobody removed.
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"A.VMR            2000年00月00日 00:00:00",
                                                    u"C.VMR            2012年03月04日 10:07:30"}));
    EXPECT_EQ(record().startMinute, 7);
}

TEST_F(ListCommandsTest, CommandLineFilesAreListedAsOneBatch) {
    const std::u16string a = binary("a.vmr");
    dlg->openFiles({binary("b.vmr"), a, binary("x.Vmr"), a});  // a path named twice is listed once
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"a.vmr", u"b.vmr"}));
    // openFiles only lists, like the open dialog; openLaunchFiles is the call that also selects
    // and loads.
    EXPECT_EQ(list().SelectedIndex(), -1);
    EXPECT_EQ(record().sampleCount, 0);
}

// Started with files ("Open" in a file manager), the viewer shows the first
// one given, not only its line: it used to leave the plot empty.
TEST_F(ListCommandsTest, LaunchFilesShowTheFirstGiven) {
    const std::u16string b = binary("b.vmr", 0x07), a = binary("a.vmr");
    // The first file given is skipped, so the first usable one is b.vmr. It sorts behind a.vmr,
    // which is why the selected row is 1 and not 0: the choice follows the order given, not the
    // order shown.
    dlg->openLaunchFiles({binary("x.Vmr"), b, a});  // x.Vmr is no measurement file
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"a.vmr", u"b.vmr"}));
    EXPECT_EQ(list().SelectedIndex(), 1);
    EXPECT_EQ(listBox()->selectedItems().size(), 1);
    EXPECT_EQ(listBox()->row(listBox()->selectedItems().first()), 1);
    EXPECT_EQ(record().startMinute, 7) << "b.vmr loaded";
    EXPECT_GT(record().sampleCount, 0);
}

// A line cut to its 16 columns shows the whole path while the pointer rests on it.
TEST_F(ListCommandsTest, ListLinesTipTheirFullPath) {
    // Both names share the 13 characters that survive the cut, "over-midnight", and both files
    // carry the same date, so the lines come out equal.
    const std::u16string a = binary("over-midnight.vmr"), b = binary("over-midnight-long.vmr");
    dlg->openFiles({a, b});
    ASSERT_EQ(listBox()->count(), 2);
    EXPECT_EQ(listBox()->item(0)->text(), listBox()->item(1)->text()) << "the lines alone look alike";
    EXPECT_EQ(fromQString(listBox()->item(0)->toolTip()), b);
    EXPECT_EQ(fromQString(listBox()->item(1)->toolTip()), a);
}

TEST_F(ListCommandsTest, ListUsesTheFixedPitchControlFont) {
    // u = 24 on a 1280 x 960 screen.
    EXPECT_EQ(listBox()->font(), makeCellHeightFont(u"ＭＳ ゴシック", 24, false, EmRounding::Even));
}

// The command line's names become full paths with their bytes kept.
TEST(CommandLine, PathsAreMadeFullAndKeepTheirBytes) {
    // Relative names are put under the folder given as second argument, "." and ".." and doubled
    // slashes are resolved, and the empty name is dropped: five names in, four paths out. The byte
    // E9 followed by "." is not valid UTF-8, so a plain text conversion would not keep it.
    const auto paths = commandLinePaths({"a.vmr", "./sub/../b.csv", "/x//y.VMR", "", "caf\xE9.vmr"}, "/work");
    EXPECT_EQ(paths, (std::vector<std::u16string>{u"/work/a.vmr", u"/work/b.csv", u"/x/y.VMR",
                                                  pathFromNative("/work/caf\xE9.vmr")}));
}

}  // namespace
