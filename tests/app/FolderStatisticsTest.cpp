// "フォルダの統計をCSVで保存…" of the measurement list's context menu, as a user
// reaches it: the table of the selected file's folder is written through the
// safe writer, an unreadable recording is a row and a message, and a
// cancelled save dialog writes nothing.

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "DialogFixture.h"
#include "app/FolderStatisticsController.h"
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

TEST_F(FolderStatistics, ACancelledSaveDialogWritesNothing) {
    startDialog();
    openSynthesized();
    services.saveAnswers.push_back(std::nullopt);
    EXPECT_EQ(dlg->folderStatistics().saveFolderStatistics(), FolderStatisticsOutcome::Cancelled);
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        EXPECT_NE(e.path().extension(), ".csv") << e.path();
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
}  // namespace vx31::test
