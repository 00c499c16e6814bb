// SPDX-License-Identifier: Apache-2.0
// The load sequence of a list entry: reader by source and extension, then
// window reset, moving average and redraw in that order, or one message.

#include <gtest/gtest.h>

#include <filesystem>

#include "ListTestFiles.h"
#include "data/MeasurementRecord.h"
#include "library/ListCommands.h"
#include "library/ListLine.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

// Runs the list commands against real files in a temporary folder and records what the window
// would be told. The hooks append a word and a value to steps, so one comparison checks both the
// order of the calls and the state of the record at each call. A test sets the list source,
// appends entries, builds a context and then loads, selects or removes. Messages and the busy
// state are read from the scripted services. The last test stands apart and checks only the size
// limit of a file choice.
class LoadEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx31-load-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        workingDirectory = fromUtf8(dir.string());
        record.initialise();
        // The sample count in the step shows that the new data is already in the record when the
        // window is reset.
        hooks.resetWindow = [this] { steps.push_back("reset:" + std::to_string(record.sampleCount)); };
        hooks.redraw = [this] {
            // The smoothed arrays are ready when the graph is drawn.
            steps.push_back("redraw:" + std::to_string(static_cast<int>(record.smoothRso2[0])));
        };
    }
    void TearDown() override { fs::remove_all(dir); }

    // The minute is a BCD byte, so 0x10 means 10. The file has the helper's default of four
    // records, which is where the 4 in "reset:4" comes from.
    std::u16string file(const std::string& name, uint8_t minute = 0x10) {
        test::writeBytes(dir / name, test::binaryFile(0x12, 3, 4, 0x10, minute, 0x30));
        return fromUtf8((dir / name).string());
    }
    ListContext context() {
        // The result of Smoothing::of is dereferenced unchecked, so average must be a value it
        // accepts.
        return ListContext{list, record, services, workingDirectory, hooks, *Smoothing::of(average)};
    }

    fs::path dir;
    std::u16string workingDirectory;
    MeasurementList list;
    MeasurementRecord record;
    ScriptedServices services;
    GraphHooks hooks;
    std::vector<std::string> steps;
    // Every record of the test file holds the same rSO2, 0.65, so averaging leaves the first value
    // at 65 %.
    int average = 3;
};

TEST_F(LoadEntryTest, ResetAverageAndRedrawFollowTheRead) {
    list.SetSource(ListSource::OpenedFiles);
    const auto p = file("a.vmr");
    list.Append(u"a", p, p);
    auto ctx = context();
    EXPECT_TRUE(LoadListEntry(ctx, 0));
    EXPECT_EQ(steps, (std::vector<std::string>{"reset:4", "redraw:65"}));
    // The count shows that the busy state was entered, the depth of 0 that it was left again.
    EXPECT_EQ(services.busyDepth, 0);
    EXPECT_GT(services.busyCount, 0);
}

TEST_F(LoadEntryTest, SdCardEntriesAreReadAsBinaryWhateverTheirName) {
    list.SetSource(ListSource::SdCard);
    // The extension names no measurement kind, so only the source can select the binary reader.
    // Minute 33 differs from the default 10 and shows that this very file was read.
    const auto p = file("CARD.DAT", 0x33);
    list.Append(u"c", p, u"CARD.DAT");
    auto ctx = context();
    EXPECT_TRUE(LoadListEntry(ctx, 0));
    EXPECT_EQ(record.startMinute, 33);
}

TEST_F(LoadEntryTest, FailedReadShowsOneMessageAndSkipsTheRest) {
    list.SetSource(ListSource::OpenedFiles);
    // This file is never created, so the entry has a known kind and the failure comes from the
    // read itself.
    list.Append(u"gone", fromUtf8((dir / "gone.vmr").string()), u"gone");
    auto ctx = context();
    EXPECT_FALSE(LoadListEntry(ctx, 0));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"データを読み込みできません。");
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(LoadEntryTest, NothingHappensWithoutAKindSelectionOrSource) {
    // The content is valid; only the mixed-case extension stops the load, while a.vmr is accepted
    // elsewhere.
    const auto p = file("a.Vmr");
    list.Append(u"a", p, p);
    auto ctx = context();
    list.Select(0);
    listSelectionCommand(ctx);  // source None
    list.SetSource(ListSource::OpenedFiles);
    EXPECT_FALSE(LoadListEntry(ctx, 0));  // extension gives no kind
    // An index past the end of the one-entry list is refused quietly, without the message that a
    // failed read shows.
    EXPECT_FALSE(LoadListEntry(ctx, 5));
    list.Select(-1);
    listSelectionCommand(ctx);
    removeSelectedCommand(ctx);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(steps.empty());
}

TEST_F(LoadEntryTest, RemovingTheOnlyEntryEmptiesTheRecordAndRedraws) {
    list.SetSource(ListSource::SdCard);
    const auto p = file("A.VMR");
    list.Append(u"a", p, u"A.VMR");
    auto ctx = context();
    list.Select(0);
    listSelectionCommand(ctx);
    ASSERT_EQ(record.sampleCount, 4);
    // Drops the steps of the load, so that only those of the removal are compared.
    steps.clear();
    removeSelectedCommand(ctx);
    EXPECT_EQ(record.sampleCount, 0);
    // Emptying resets the sample count but leaves the smoothed array as it was, hence still 65.
    // Code that draws must go by sampleCount, not by the array contents. The window is not reset
    // here.
    EXPECT_EQ(steps, (std::vector<std::string>{"redraw:65"}));
    EXPECT_EQ(list.Source(), ListSource::SdCard);
}

// Markers belong to a file: a failed read or an emptied list must not leave
// the previous file's markers over the record.
TEST_F(LoadEntryTest, TheWindowHearsWhichMeasurementIsShownBeforeTheRedraw) {
    // Only the base name is recorded, since the folder changes with each process. An empty path,
    // meaning no measurement is shown, gives "shown:".
    hooks.shown = [this](const std::u16string& path) { steps.push_back("shown:" + toUtf8(baseName(path))); };
    list.SetSource(ListSource::OpenedFiles);
    const auto p = file("a.vmr");
    list.Append(u"a", p, p);
    list.Append(u"gone", fromUtf8((dir / "gone.vmr").string()), u"gone");
    auto ctx = context();
    EXPECT_TRUE(LoadListEntry(ctx, 0));
    EXPECT_EQ(steps, (std::vector<std::string>{"reset:4", "shown:a.vmr", "redraw:65"}));
    steps.clear();
    EXPECT_FALSE(LoadListEntry(ctx, 1));
    EXPECT_EQ(steps, (std::vector<std::string>{"shown:"})) << "a failed read shows no file";
    // Takes out the entry that failed, so that removing the remaining one empties the list.
    list.RemoveAt(1);
    list.Select(0);
    steps.clear();
    removeSelectedCommand(ctx);
    EXPECT_EQ(steps, (std::vector<std::string>{"shown:", "redraw:65"})) << "the list emptied";
}

TEST(OpenResultLimit, ChoiceMustFitTheDialogBuffer) {
    std::vector<std::u16string> paths;
    const std::u16string folder = u"/data/";
    // The folder and a zero (7), 85 units and a zero per name, a final zero:
    // 96 names need 8264 units, 95 names 8178.
    for (int k = 0; k < 96; ++k) paths.push_back(folder + std::u16string(81, u'a') + toU16(1000 + k));
    EXPECT_FALSE(fitsOpenResult(paths));
    // One name fewer saves 86 units. The two checks together place the limit between 8178 and 8263
    // units.
    paths.resize(95);
    EXPECT_TRUE(fitsOpenResult(paths));
}

}  // namespace
