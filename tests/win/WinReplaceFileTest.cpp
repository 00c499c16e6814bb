// SPDX-License-Identifier: Apache-2.0
// The markers file, the one file replaced on purpose, on Windows: the new
// contents or the old, the previous version kept beside it, never written
// through a link or junction planted at its name.

#include <gtest/gtest.h>

#include <cerrno>

#include "WinTestSupport.h"
#include "platform/win/WinFileSystem.h"
#include "platform/win/WinNewFile.h"

namespace vx31 {
namespace {

using wintest::readFile;
using wintest::TempFolder;
using wintest::writeFile;

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(WinReplaceFile, NewContentsInPlaceAndThePreviousKeptAsTheBackup) {
    TempFolder dir;
    WinFileSystem files;
    const auto save = [&](const std::string& text) {
        return files.replaceFileKeepingBackup(dir.u16(L"a.tsv"), bytesOf(text), dir.u16(L"a.tsv~"));
    };
    ASSERT_TRUE(save("first\n").ok()) << "a missing file is created";
    EXPECT_EQ(dir.names(), std::vector<std::wstring>{L"a.tsv"}) << "no backup of nothing, no temporary";
    ASSERT_TRUE(save("second\n").ok());
    const FileWriteResult third = save("third\n");
    ASSERT_TRUE(third.ok()) << third.reason;
    EXPECT_EQ(readFile(dir / L"a.tsv"), "third\n");
    EXPECT_EQ(readFile(dir / L"a.tsv~"), "second\n") << "the version before the last save";
    EXPECT_EQ(dir.names(), (std::vector<std::wstring>{L"a.tsv", L"a.tsv~"}));
}

TEST(WinReplaceFile, ALinkOrAFolderAtTheNameIsRefusedAndNothingWrittenThrough) {
    TempFolder dir;
    WinFileSystem files;
    writeFile(dir / L"target", "theirs");
    ::CreateDirectoryW((dir / L"folder.tsv").c_str(), nullptr);
    EXPECT_EQ(files.replaceFileKeepingBackup(dir.u16(L"folder.tsv"), bytesOf("mine"), dir.u16(L"folder.tsv~")).error,
              EISDIR);
    // Wine 8 answers success without making the link.
    if (!::CreateSymbolicLinkW((dir / L"a.tsv").c_str(), (dir / L"target").c_str(), 0) ||
        ::GetFileAttributesW((dir / L"a.tsv").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(files.replaceFileKeepingBackup(dir.u16(L"a.tsv"), bytesOf("mine"), dir.u16(L"a.tsv~")).error, ELOOP);
    EXPECT_EQ(readFile(dir / L"target"), "theirs");
    EXPECT_EQ(::GetFileAttributesW((dir / L"a.tsv~").c_str()), INVALID_FILE_ATTRIBUTES) << "no backup made";
}

// ReplaceFileW refused for the file itself (another program holds it open
// without sharing, say): the old contents stay, the backup holds them too,
// and no temporary file is left.
const WinNewFileCalls kRefusingCalls = [] {
    WinNewFileCalls calls = win32NewFileCalls();
    calls.replace = [](const wchar_t* target, const wchar_t* replacement) -> int {
        if (std::wstring(target).ends_with(L"~")) return win32NewFileCalls().replace(target, replacement);
        ::SetLastError(ERROR_SHARING_VIOLATION);
        return 0;
    };
    return calls;
}();

TEST(WinReplaceFile, AReplaceRefusedLeavesTheOldFileWhole) {
    TempFolder dir;
    writeFile(dir / L"a.tsv", "old");
    const FileWriteResult r = replaceFileKeepingBackupW(dir / L"a.tsv", reinterpret_cast<const uint8_t*>("new"), 3,
                                                        dir / L"a.tsv~", kRefusingCalls);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(readFile(dir / L"a.tsv"), "old");
    EXPECT_EQ(readFile(dir / L"a.tsv~"), "old");
    EXPECT_EQ(dir.names(), (std::vector<std::wstring>{L"a.tsv", L"a.tsv~"}));
}

}  // namespace
}  // namespace vx31
