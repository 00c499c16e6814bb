// SPDX-License-Identifier: Apache-2.0
// The EDF+ export command with scripted dialogs and real temporary folders.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ExportFixture.h"
#include "interchange/EdfReadBack.h"
#include "output/EdfExport.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

// Runs the EDF+ export in a real folder and judges the files by reading them back with
// testing::readEdf, so values, header and annotations are checked as a reader would see them. The
// tests queue dialog answers in services, call run and look at the outcome, the recorded messages
// and the folder. The fixture's raw rSO2 is 70 and its smoothed rSO2 60, so the first sample alone
// tells which arrays were written. EdfTargetPath covers the naming rule without the fixture.
class EdfExportTest : public testing::ExportFixture {
protected:
    // An unreadable file gives -1, far from the 60 or 70 the tests expect, so it fails the
    // comparison instead of reading missing data.
    double firstRso2(const std::string& name) const {
        const auto edf = testing::readEdf((dir / name).string());
        return edf.ok ? edf.physical[0][0] : -1.0;
    }
    std::string prefiltering(const std::string& name) const {
        const auto edf = testing::readEdf((dir / name).string());
        return edf.ok ? edf.signal(0).prefilter : "(unreadable)";
    }
    // n goes to Smoothing::of unchecked, so it must be a value that function accepts.
    EdfExportOutcome run(int n = 1) { return exportEdf(services, list, record, *Smoothing::of(n)); }
};

// As with CSV, .edf or .EDF anywhere after the first character of the path counts as present, even
// in a folder name. Mixed case does not count, so a.Edf becomes a.Edf.edf.
TEST(EdfTargetPath, NamingRule) {
    const struct {
        std::u16string chosen, target;
    } cases[] = {
        {u"/data/result", u"/data/result.edf"},     {u"/data/result.EDF", u"/data/result.EDF"},
        {u"/data/result.edf", u"/data/result.edf"}, {u"/my.edf.files/data", u"/my.edf.files/data"},
        {u"/data/a.Edf", u"/data/a.Edf.edf"},       {u".edf", u".edf.edf"},
    };
    for (const auto& c : cases) EXPECT_EQ(edfTargetPath(c.chosen), c.target) << toUtf8(c.chosen);
}

TEST_F(EdfExportTest, DoesNothingWithoutAListedAndLoadedMeasurement) {
    MeasurementList none;
    EXPECT_EQ(exportEdf(services, none, record, Smoothing{}), EdfExportOutcome::NotAvailable);
    // The fixture's entry is still listed here, so only the missing duration can cause the
    // refusal.
    record.durationHalfSeconds = 0;
    EXPECT_EQ(run(), EdfExportOutcome::NotAvailable);
    EXPECT_TRUE(services.saveFilters.empty());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(EdfExportTest, RawExportAsksNothingAndAppendsTheExtension) {
    list.SetSource(ListSource::SdCard);
    services.saveAnswers.push_back(at("result"));
    EXPECT_EQ(run(1), EdfExportOutcome::Written);
    EXPECT_EQ(services.saveFilters, (std::vector<std::u16string>{u"EDF+ファイル(*.edf)|*.edf||"}));
    EXPECT_TRUE(services.messages.empty());
    // EDF stores samples as 16-bit integers, so 70 comes back rounded to the nearest step and
    // needs a tolerance.
    EXPECT_NEAR(firstRso2("result.edf"), 70.0, 0.002);
}

// The answer decides both the values and what the header says of them: the 5 passed to run appears
// as 11 samples, that is 2 x 5 + 1, and only when smoothing was accepted.
TEST_F(EdfExportTest, SmoothingQuestionDecidesTheArrays) {
    services.saveAnswers = {at("yes.edf"), at("no.edf"), at("cancel.edf")};
    services.messageAnswers = {MessageBoxResult::Yes, MessageBoxResult::No, MessageBoxResult::Cancel};
    EXPECT_EQ(run(5), EdfExportOutcome::Written);
    EXPECT_EQ(run(5), EdfExportOutcome::Written);
    EXPECT_EQ(run(5), EdfExportOutcome::Cancelled);
    ASSERT_EQ(services.messages.size(), 3u);
    EXPECT_EQ(services.messages[0].text, u"移動平均を反映させますか？");
    EXPECT_EQ(services.messages[0].caption, std::u16string());
    EXPECT_EQ(services.messages[0].type, MessageBoxType::YesNoCancel);
    EXPECT_NEAR(firstRso2("yes.edf"), 60.0, 0.002);
    EXPECT_NEAR(firstRso2("no.edf"), 70.0, 0.002);
    // The header tells the values written: a declined smoothing is not
    // claimed because the box holds 5.
    EXPECT_EQ(prefiltering("yes.edf"), "moving average 11 samples centred");
    EXPECT_EQ(prefiltering("no.edf"), "none");
    EXPECT_FALSE(fs::exists(dir / "cancel.edf"));
}

// The markers saved beside the shown measurement go into the file as the
// tool writes them; a malformed events file stops the export with its line.
TEST_F(EdfExportTest, TheMarkersBesideTheMeasurementBecomeAnnotations) {
    std::ofstream(dir / "a.vmr") << "measurement";
    // The markers are found by name: the measurement's file name followed by .events.tsv, in the
    // same folder.
    std::ofstream(dir / "a.vmr.events.tsv") << "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n"
                                               "5\t0\t輸血\t10:20:35\t0\tRCC\n"
                                               "10\t4.5\tアーチファクト\t10:20:40\t1\tn/a\n";
    // Added behind the fixture's own entry, whose path lies outside the folder. Selecting index 1
    // makes this one the shown measurement, and so its events file the one that is read.
    list.Append(u"line", at("a.vmr"), at("a.vmr"));
    list.Select(1);
    services.saveAnswers = {at("marked.edf"), at("broken.edf")};
    EXPECT_EQ(run(), EdfExportOutcome::Written);
    const auto edf = testing::readEdf((dir / "marked.edf").string());
    ASSERT_TRUE(edf.ok);
    // A marker of duration 0 is read back with -1 as its duration, and its note follows the label
    // after a colon.
    EXPECT_NE(std::find(edf.annotations.begin(), edf.annotations.end(), testing::ReadAnnotation{5, -1, "輸血: RCC"}),
              edf.annotations.end());
    // An excluded marker gets the prefix BAD and keeps its duration of 4.5. Its note of n/a adds
    // nothing to the text.
    EXPECT_NE(std::find(edf.annotations.begin(), edf.annotations.end(),
                        testing::ReadAnnotation{10, 4.5, "BAD アーチファクト"}),
              edf.annotations.end());

    std::ofstream(dir / "a.vmr.events.tsv") << "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\nsoon\n";
    EXPECT_EQ(run(), EdfExportOutcome::Failed);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(toUtf8(services.messages[0].text).find("a.vmr.events.tsv line 2"), std::string::npos)
        << toUtf8(services.messages[0].text);
    EXPECT_FALSE(fs::exists(dir / "broken.edf"));
}

TEST_F(EdfExportTest, ExistingTargetIsReportedAndTheDialogShownAgain) {
    std::ofstream(dir / "taken.edf") << "keep";
    // Both answers belong to one run: the first meets the existing taken.edf, the second is asked
    // for after the message.
    services.saveAnswers = {at("taken"), at("fresh")};
    EXPECT_EQ(run(), EdfExportOutcome::Written);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, at("taken.edf") + u" は存在します。ファイル名を変更して下さい。");
    EXPECT_EQ(services.saveFilters.size(), 2u);
    EXPECT_EQ(files(), (std::vector<std::string>{"fresh.edf", "taken.edf"}));
    // Four bytes are the word keep, so the existing file was not rewritten.
    EXPECT_EQ(fs::file_size(dir / "taken.edf"), 4u);
}

TEST_F(EdfExportTest, FailuresAreReportedAndLeaveNoFile) {
    // A folder of the target's name, a failing writer, and a continuation
    // file that exists already (the clock went back at sample 30).
    fs::create_directory(dir / "folder.edf");
    // A folder in the way ends the export with a failure; it does not open the dialog again.
    services.saveAnswers = {at("folder.edf")};
    EXPECT_EQ(run(), EdfExportOutcome::Failed);

    services.failWrites = true;
    services.saveAnswers = {at("double.edf")};
    EXPECT_EQ(run(), EdfExportOutcome::Failed);
    services.failWrites = false;

    // Samples are half a second apart, so sample 30 would fall at 37230 + 15 = 37245. The anchor
    // at 37231 sets the clock back 14 seconds, and the recording needs a second file.
    record.sampleTime[30] = 37231;
    // Occupies the second file's name. The whole export must then fail, and the list of files
    // below shows that two.edf is not left behind either.
    std::ofstream(dir / "two-2.edf") << "keep";
    services.saveAnswers = {at("two.edf")};
    EXPECT_EQ(run(), EdfExportOutcome::Failed);

    // The fixed sentence, and below it the writer's cause.
    ASSERT_EQ(services.messages.size(), 3u);
    for (const auto& m : services.messages) {
        EXPECT_TRUE(m.text.starts_with(u"ファイルを保存できません。\n")) << toUtf8(m.text);
        // Something must follow the fixed sentence; the wording of the cause is left open.
        EXPECT_GT(m.text.size(), std::u16string_view(u"ファイルを保存できません。\n").size());
        EXPECT_EQ(m.caption, std::u16string());
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"folder.edf", "two-2.edf"}));
    // The busy state must be left on the failing paths too, or the depth would stay above 0.
    EXPECT_EQ(services.busyDepth, 0);
}

}  // namespace
}  // namespace vx31
