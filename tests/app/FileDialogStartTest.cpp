// SPDX-License-Identifier: Apache-2.0
// Where the real Qt file dialogs start: the working directory at first, then
// the folder last chosen from (kept across runs), and for a save dialog
// shown again the path chosen before. The settings go to a file of the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "QtAppFixture.h"
#include "library/ListCommands.h"
#include "platform/Text.h"
#include "platform/qt/QtServices.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

class FileDialogStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        dir = fs::temp_directory_path() / ("vx31-dialogs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const char* d : {"work", "a", "b"}) fs::create_directories(dir / d);
        std::ofstream(dir / "a" / "one.VMR") << "PZ48";
        previous = QDir::currentPath();
        QDir::setCurrent(q(dir / "work"));
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        fs::remove_all(dir);
    }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }
    QString settings() const { return q(dir / "settings.ini"); }
    // Runs `inside` on the file dialog once it is up (it runs modally).
    void whenShown(std::function<void(QFileDialog&)> inside) {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, inside] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            poll->stop();
            poll->deleteLater();
            inside(*d);
        });
        poll->start();
    }
    // Opens the dialog, notes where it started and cancels it.
    QString openStart(QtServices& s) {
        QString seen;
        whenShown([&](QFileDialog& d) {
            seen = d.directory().absolutePath();
            d.reject();
        });
        EXPECT_TRUE(s.openFileDialog(sourceWords(MessageId::OpenFilesFilter), true).empty());
        return seen;
    }

    fs::path dir;
    QString previous;
};

TEST_F(FileDialogStartTest, DialogsStartInTheWorkingDirectoryThenInTheFolderLastUsed) {
    QtServices services(nullptr, settings());
    EXPECT_EQ(openStart(services), q(dir / "work"));

    whenShown([&](QFileDialog& d) {
        d.selectFile(q(dir / "a" / "one.VMR"));
        static_cast<QDialog&>(d).accept();  // QFileDialog::accept, as the button does
    });
    EXPECT_EQ(services.openFileDialog(sourceWords(MessageId::OpenFilesFilter), true),
              std::vector<std::u16string>{fromUtf8((dir / "a" / "one.VMR").string())});
    EXPECT_EQ(openStart(services), q(dir / "a"));

    // The next run remembers it, and the CSV save dialog shares it.
    QtServices nextRun(nullptr, settings());
    QString seen;
    whenShown([&](QFileDialog& d) {
        seen = d.directory().absolutePath();
        d.reject();
    });
    EXPECT_FALSE(nextRun.saveFileDialog(u"CSVファイル(*.csv)|*.csv||", u""));
    EXPECT_EQ(seen, q(dir / "a"));

    // A remembered folder that is gone falls back to the working directory.
    fs::remove_all(dir / "a");
    EXPECT_EQ(openStart(nextRun), q(dir / "work"));
}

TEST_F(FileDialogStartTest, SaveDialogShownAgainStartsFromThePathChosenBefore) {
    QtServices services(nullptr, settings());
    QStringList seen;
    whenShown([&](QFileDialog& d) {
        seen = d.selectedFiles();
        static_cast<QDialog&>(d).accept();  // QFileDialog::accept, as the button does
    });
    const auto chosen =
        services.saveFileDialog(u"CSVファイル(*.csv)|*.csv||", fromUtf8((dir / "b" / "taken").string()));
    EXPECT_EQ(seen, QStringList{q(dir / "b" / "taken")});
    EXPECT_EQ(chosen, fromUtf8((dir / "b" / "taken").string()));
    EXPECT_EQ(openStart(services), q(dir / "b"));
}

TEST_F(FileDialogStartTest, ASuggestedNameIsOfferedInTheFolderLastUsed) {
    // Guards a bare name taken as relative to the working directory, which
    // would open the dialog there instead of in the folder last used.
    QtServices services(nullptr, settings());
    whenShown([&](QFileDialog& d) {
        d.selectFile(q(dir / "a" / "one.VMR"));
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_FALSE(services.openFileDialog(sourceWords(MessageId::OpenFilesFilter), true).empty());
    QStringList seen;
    whenShown([&](QFileDialog& d) {
        seen = d.selectedFiles();
        d.reject();
    });
    EXPECT_FALSE(services.saveFileDialog(u"EDF+(*.edf)|*.edf||", u"one.edf"));
    EXPECT_EQ(seen, QStringList{q(dir / "a" / "one.edf")});
}

}  // namespace
