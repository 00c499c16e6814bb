// SPDX-License-Identifier: Apache-2.0
// The CSV export command with scripted dialogs and real temporary folders.

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ExportFixture.h"
#include "output/CsvExport.h"
#include "platform/TextCodec.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

// Takes the CSV export from the naming of its target to the bytes on disk, with scripted dialogs
// and a real folder. The command tests queue answers in services, call run, and then check the
// outcome, the recorded filters and messages and the files left in dir. Answers are used up in
// order and recorded messages pile up, so one test can make several exports in a row and count
// over all of them. CsvTargetPath checks the naming rule alone, without the fixture.
class CsvExportTest : public testing::ExportFixture {
protected:
    // Line `n` (from 1) of a written file, decoded from code page 932.
    std::u16string lineOf(const std::string& name, int n) const {
        // Binary mode and getline's split at LF leave the CR on the line, which is why the
        // expected header line ends in \r. A file that cannot be opened gives an empty line, so
        // the comparison fails.
        std::ifstream in(dir / name, std::ios::binary);
        std::string line;
        for (int k = 0; k < n; ++k) std::getline(in, line);
        return decodeCp932(line.data(), line.size());
    }
    // The result of Smoothing::of is used unchecked, so n must be a value it accepts. The tests
    // use 1, which brings no question, and 5, which does.
    CsvExportOutcome run(int n = 1) { return exportCsv(services, list, record, *Smoothing::of(n)); }
};

// The ending is looked for in the whole path, not just at its end: a folder my.csv.files is enough
// for nothing to be appended. Only the spellings .csv and .CSV count, so a.Csv becomes a.Csv.csv.
TEST(CsvTargetPath, NamingRule) {
    const struct {
        std::u16string chosen, target;
    } cases[] = {
        {u"/data/result", u"/data/result.csv"},
        {u"/data/result.CSV", u"/data/result.CSV"},
        {u"/data/result.csv", u"/data/result.csv"},
        {u"C:\\my.csv.files\\data", u"C:\\my.csv.files\\data"},
        {u"/my.CSV.files/data", u"/my.CSV.files/data"},
        {u"/data/a.Csv", u"/data/a.Csv.csv"},
        {u".csv", u".csv.csv"},  // only after the first character
        {u"x.csv", u"x.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(csvTargetPath(c.chosen), c.target) << toUtf8(c.chosen);
}

TEST_F(CsvExportTest, DoesNothingWithoutAListedAndLoadedMeasurement) {
    MeasurementList none;
    EXPECT_EQ(exportCsv(services, none, record, Smoothing{}), CsvExportOutcome::NotAvailable);
    list.Clear();
    EXPECT_EQ(run(), CsvExportOutcome::NotAvailable);
    // Lists the measurement again, so that the zero duration below is the only reason left for the
    // refusal.
    list.Append(u"line", u"/m/a.vmr", u"/m/a.vmr");
    record.durationHalfSeconds = 0;
    EXPECT_EQ(run(), CsvExportOutcome::NotAvailable);
    // No recorded filter means that no save dialog was opened in the three attempts.
    EXPECT_TRUE(services.saveFilters.empty());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(CsvExportTest, RawExportAsksNothingAndAppendsTheExtension) {
    list.SetSource(ListSource::SdCard);
    services.saveAnswers.push_back(at("result"));
    EXPECT_EQ(run(1), CsvExportOutcome::Written);
    EXPECT_EQ(services.saveFilters, (std::vector<std::u16string>{u"CSVファイル(*.csv)|*.csv||"}));
    EXPECT_TRUE(services.messages.empty());
    // The record holds the year as 12 and it is written as 2012; month and day are padded to two
    // digits.
    EXPECT_EQ(lineOf("result.csv", 1), u"VX31,ID 0000000012345,測定日時,2012年,03月04日,10時20分30\r");
    EXPECT_EQ(lineOf("result.csv", 2).substr(0, 2), u",,");
}

TEST_F(CsvExportTest, SmoothingQuestionDecidesTheArrays) {
    // The two queues pair up by position: the first export gets yes.csv and Yes, the second no.csv
    // and No. Declining the smoothing still writes a file, with raw values; Cancel writes none.
    services.saveAnswers = {at("yes.csv"), at("no.csv"), at("cancel.csv")};
    services.messageAnswers = {MessageBoxResult::Yes, MessageBoxResult::No, MessageBoxResult::Cancel};
    EXPECT_EQ(run(5), CsvExportOutcome::Written);
    EXPECT_EQ(run(5), CsvExportOutcome::Written);
    EXPECT_EQ(run(5), CsvExportOutcome::Cancelled);

    ASSERT_EQ(services.messages.size(), 3u);
    EXPECT_EQ(services.messages[0].text, u"移動平均を反映させますか？");
    EXPECT_EQ(services.messages[0].caption, std::u16string());
    EXPECT_EQ(services.messages[0].type, MessageBoxType::YesNoCancel);
    EXPECT_EQ(lineOf("yes.csv", 2).substr(0, 6), u"移動平均,5");
    EXPECT_EQ(lineOf("no.csv", 2).substr(0, 2), u",,");
    EXPECT_FALSE(fs::exists(dir / "cancel.csv"));
}

TEST_F(CsvExportTest, ExistingTargetIsReportedAndTheDialogShownAgain) {
    std::ofstream(dir / "taken.csv") << "keep";
    // The empty optional stands for a cancelled dialog and ends the loop that the occupied name
    // started.
    services.saveAnswers = {at("taken"), std::nullopt};
    EXPECT_EQ(run(), CsvExportOutcome::Cancelled);
    ASSERT_EQ(services.messages.size(), 1u);
    // The message names the path with its extension added, though the dialog answered without one.
    EXPECT_EQ(services.messages[0].text, at("taken.csv") + u" は存在します。ファイル名を変更して下さい。");
    EXPECT_EQ(services.messages[0].caption, std::u16string());
    EXPECT_EQ(services.saveFilters.size(), 2u);
    // The first dialog starts in the folder last used, the second from the
    // name chosen before.
    EXPECT_EQ(services.saveStartPaths, (std::vector<std::u16string>{u"", at("taken")}));

    // This time the occupied name comes with its extension, and the second answer is free, so the
    // same loop ends in a written file.
    services.saveAnswers = {at("taken.csv"), at("fresh")};
    EXPECT_EQ(run(), CsvExportOutcome::Written);
    EXPECT_TRUE(fs::exists(dir / "fresh.csv"));
    std::ifstream in(dir / "taken.csv");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
}

TEST_F(CsvExportTest, FailuresAreReportedAndLeaveNoFile) {
    // A folder of the target's name, a failing writer, and a disk that fills
    // up half-way (writes beyond 200 bytes fail as on a full disk).
    fs::create_directory(dir / "folder.csv");
    // One answer is enough: a folder of that name fails at the save itself and does not bring the
    // dialog back, as an existing file does.
    services.saveAnswers = {at("folder.csv")};
    EXPECT_EQ(run(), CsvExportOutcome::Failed);

    services.failWrites = true;
    services.saveAnswers = {at("double.csv")};
    EXPECT_EQ(run(), CsvExportOutcome::Failed);
    // Reset so that the next export can fail only through the size limit.
    services.failWrites = false;

    services.saveAnswers = {at("full.csv")};
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, the write beyond the limit fails
    // with an error instead, whose text is expected below.
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept in a variable and checked only after the limit and the signal handler are restored,
    // because the limit holds for every file the process writes.
    const auto outcome = run();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(outcome, CsvExportOutcome::Failed);

    // The fixed sentence, and the cause on a second line.
    ASSERT_EQ(services.messages.size(), 3u);
    EXPECT_EQ(services.messages[0].text, u"ファイルを保存できません。\nexists already; not replaced");
    EXPECT_EQ(services.messages[1].text, u"ファイルを保存できません。\nInput/output error");
    EXPECT_EQ(services.messages[2].text, u"ファイルを保存できません。\nFile too large");
    for (const auto& m : services.messages) EXPECT_EQ(m.caption, std::u16string());
    EXPECT_EQ(files(), (std::vector<std::string>{"folder.csv"}));  // no partial file, no temporary
}

// A FAT or exFAT stick refuses hard links, and some media refuse the
// exclusive rename too: the export still saves the same bytes, and still
// never replaces a file.
TEST_F(CsvExportTest, SavesOnMediaThatRefuseLinksAndRenames) {
    // Written with the ordinary calls first, as the reference for the byte comparison.
    services.saveAnswers.push_back(at("local.csv"));
    ASSERT_EQ(run(), CsvExportOutcome::Written);
    NewFileCalls calls = posixNewFileCalls();
    calls.link = refuseLinkCall;
    // The refusals add up: the first round refuses links, the second links and the exclusive
    // rename.
    for (const bool noRename : {false, true}) {
        SCOPED_TRACE(noRename ? "no links, no exclusive rename" : "no links");
        if (noRename) calls.renameNoReplace = refuseRenameNoReplaceCall;
        services.setNewFileCalls(calls);
        const std::string name = noRename ? "neither.csv" : "fat.csv";
        services.saveAnswers.push_back(at(name));
        ASSERT_EQ(run(), CsvExportOutcome::Written);
        std::ifstream a(dir / "local.csv", std::ios::binary), b(dir / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
                  std::string(std::istreambuf_iterator<char>(b), {}));
    }
    services.setNewFileCalls(posixNewFileCalls());
    // The three are local.csv, fat.csv and neither.csv.
    EXPECT_EQ(files().size(), 3u);  // no temporary left behind
    EXPECT_TRUE(std::none_of(services.messages.begin(), services.messages.end(), [](const RecordedMessage& m) {
        return m.text.starts_with(sourceWords(MessageId::CannotSaveFile));
    }));
}

}  // namespace
}  // namespace vx31
