// SPDX-License-Identifier: Apache-2.0
// A path chosen in a Qt dialog back to the bytes of the file on disk.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFile>
#include <filesystem>
#include <fstream>

#include "platform/Text.h"
#include "platform/qt/QtPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace vx31;

TEST(QtPaths, NamesThatAreNotUtf8GetTheirBytesBack) {
    std::string pattern = (fs::temp_directory_path() / "vx31-qtpaths-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern + "/d\xE9j\xE0";  // Latin-1 folder name
    fs::create_directory(folder);
    const std::string file = folder + "/caf\xE9.VMR";
    std::ofstream(file) << "x";

    // What Qt makes of them: U+FFFD where the bytes were.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(file));
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(pathToNative(pathFromQt(shown)), file);

    // A new name typed into a save dialog keeps what was typed; the folder
    // is still found.
    const QString typed = QFile::decodeName(QByteArray::fromStdString(folder)) + QStringLiteral("/新しい.csv");
    EXPECT_EQ(pathToNative(pathFromQt(typed)), folder + "/新しい.csv");
    // Plain names pass unchanged.
    EXPECT_EQ(pathFromQt(QStringLiteral("/tmp/a.csv")), u"/tmp/a.csv");
    fs::remove_all(pattern);
}

}  // namespace
