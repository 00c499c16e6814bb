// SPDX-License-Identifier: Apache-2.0
// "フォルダの統計をCSVで保存…" of the measurement list's context menu, as a user
// reaches it: the table of the selected file's folder is written through the
// safe writer, an unreadable recording is a row and a message, and a
// cancelled save dialog writes nothing.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>

#include "DialogFixture.h"
#include "app/FolderStatisticsController.h"
#include "cohort/CohortFixture.h"
#include "support/RunTool.h"

namespace vx31::test {
namespace {

class FolderStatistics : public DialogFixture<> {};

TEST_F(FolderStatistics, TheListsMenuEntryWritesTheFoldersTable) {
    startDialog();
    std::ofstream(dir / "broken.VMR") << "not a measurement";
    openSynthesized();
    QMenu* menu = dlg->folderStatistics().makeMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text().toStdU16String(), u"フォルダの統計をCSVで保存…");
    services.saveAnswers.push_back(path("cohort"));
    menu->actions()[0]->trigger();
    menu->close();  // as a click does; the menu deletes itself
    QApplication::processEvents();

    const std::string table = testing::slurp((dir / "cohort.csv").string());
    ASSERT_FALSE(table.empty()) << "the .csv the export rule adds";
    EXPECT_EQ(table.substr(0, 20), "file,device_id,start");
    EXPECT_NE(table.find("\nM.VMR,0000000012345,"), std::string::npos) << table;
    EXPECT_NE(table.find("\nbroken.VMR,"), std::string::npos) << table;
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"読めないファイルが 1 件あります。理由は表の error 列にあります。");
}

// The table takes the statistics window's settings, also when the window
// was never opened this run (the ones kept from the last), and says them
// beside it: it used to be made with the defaults whatever the window
// showed, and nothing told which.
TEST_F(FolderStatistics, TheTableUsesTheKeptSettingsAndSaysThemBesideIt) {
    services.remembered["statistics"] = {u"threshold_percent=60", u"min_event_s=30"};
    startDialog();
    openSynthesized();
    static_cast<QComboBox*>(dlg->control(IDC_AVERAGE))->setCurrentIndex(4);
    dlg->OnAverageSelChange();
    services.saveAnswers.push_back(path("cohort.csv"));
    EXPECT_EQ(dlg->folderStatistics().saveFolderStatistics(), FolderStatisticsOutcome::Written);

    const auto rows = testing::tableRows(testing::slurp((dir / "cohort.csv").string()));
    ASSERT_EQ(rows.size(), 2u);
    const auto column = std::find(rows[0].begin(), rows[0].end(), "threshold") - rows[0].begin();
    EXPECT_EQ(rows[1][static_cast<size_t>(column)], "60");
    EXPECT_EQ(testing::slurp((dir / "cohort.settings.csv").string()),
              "key,value\naverage,5\nthreshold_percent,60\ndrop_percent,20\nmin_event_s,30\nbridge_s,2\n"
              "baseline_from_s,0\nbaseline_to_s,300\nbaseline_marker,\n");
}

// A settings file already at the name is never replaced, and nothing is
// computed for a table that could not say its settings.
TEST_F(FolderStatistics, AnExistingSettingsFileIsToldBeforeTheTableIsMade) {
    startDialog();
    openSynthesized();
    std::ofstream(dir / "cohort.settings.csv") << "mine\n";
    services.saveAnswers.push_back(path("cohort.csv"));
    EXPECT_EQ(dlg->folderStatistics().saveFolderStatistics(), FolderStatisticsOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(dir / "cohort.csv"));
    EXPECT_EQ(testing::slurp((dir / "cohort.settings.csv").string()), "mine\n");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find(u"cohort.settings.csv"), std::u16string::npos);
}

TEST_F(FolderStatistics, ACancelledSaveDialogWritesNothing) {
    startDialog();
    openSynthesized();
    services.saveAnswers.push_back(std::nullopt);
    EXPECT_EQ(dlg->folderStatistics().saveFolderStatistics(), FolderStatisticsOutcome::Cancelled);
    // The dialog offered the folder's own name rather than an empty field.
    EXPECT_EQ(services.saveStartPaths,
              std::vector<std::u16string>{fromUtf8(dir.filename().string()) + u"-statistics.csv"});
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        EXPECT_NE(e.path().extension(), ".csv") << e.path();
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
}  // namespace vx31::test
