// SPDX-License-Identifier: Apache-2.0
// The file system on the Win32 wide-character API: searches matched by the
// viewer's own rules, Japanese names, reads that refuse what is not a
// regular file (devices, pipes, folders), and limits checked before a byte
// is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "WinTestSupport.h"
#include "platform/win/WinFileSystem.h"

namespace vx31 {
namespace {

using wintest::asString;
using wintest::readFile;
using wintest::TempFolder;
using wintest::writeFile;

std::vector<std::u16string> namesOf(const std::vector<DirEntry>& entries) {
    std::vector<std::u16string> out;
    for (const auto& e : entries) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

class WinFileSystemTest : public ::testing::Test {
protected:
    TempFolder dir;
    WinFileSystem files;
};

TEST_F(WinFileSystemTest, SearchesMatchWithoutRegardToCaseAndNotThroughShortNames) {
    writeFile(dir / L"A.VMR", "abc");
    writeFile(dir / L"b.vmr", "");
    writeFile(dir / L"data.VMRX", "");  // short name DATA~1.VMR on NTFS: not a .VMR file
    writeFile(dir / L"\u6e2c\u5b9a.VMR", "12345");
    ::CreateDirectoryW((dir / L"sub").c_str(), nullptr);

    const auto found = files.findFiles(dir.u16(L"*.vmr"));
    EXPECT_EQ(namesOf(found), (std::vector<std::u16string>{u"A.VMR", u"b.vmr", u"測定.VMR"}));
    for (const auto& e : found) {
        EXPECT_FALSE(e.isDirectory);
        EXPECT_FALSE(e.isSymbolicLink);
        if (e.name == u"測定.VMR") EXPECT_EQ(e.size, 5u);
    }
    // Either separator; a pattern without wildcards finds that entry.
    auto slash = dir.u16(L"sub");
    std::replace(slash.begin(), slash.end(), u'\\', u'/');
    const auto exact = files.findFiles(slash);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_TRUE(exact[0].isDirectory);
    EXPECT_TRUE(files.findFiles(dir.u16(L"missing")).empty());
    EXPECT_TRUE(files.findFiles(dir.u16(L"none\\*.VMR")).empty());
}

// "E:\*.VMR" searches the root of E:, not the current folder of drive E.
TEST_F(WinFileSystemTest, ADriveRootStaysARoot) {
    const std::u16string root = files.systemDirectory().substr(0, 3);  // "C:\"
    ASSERT_EQ(root.size(), 3u);
    const auto entries = files.findFiles(root + u"*");
    EXPECT_FALSE(entries.empty());
    const auto names = namesOf(entries);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::u16string& n) { return n == u"windows" || n == u"Windows"; }));
}

TEST_F(WinFileSystemTest, FoldersAndTheWorkingDirectory) {
    EXPECT_TRUE(files.createDirectory(dir.u16(L"NIRS_VX31")));
    EXPECT_FALSE(files.createDirectory(dir.u16(L"NIRS_VX31")));  // exists
    // The tool names the cause of a folder it cannot make from errno.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(files.createDirectory(dir.u16(L"no\\such\\folder")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(files.fileExists(dir.u16(L"NIRS_VX31")));
    EXPECT_FALSE(files.fileExists(dir.u16(L"nothing")));
    EXPECT_FALSE(files.currentDirectory().empty());
    EXPECT_NE(files.systemDirectory().find(u":\\"), std::u16string::npos);
}

TEST_F(WinFileSystemTest, WholeAndHeadReadsKeepTheirLimits) {
    writeFile(dir / L"\u6e2c\u5b9a.csv", "0123456789");
    const auto path = dir.u16(L"\u6e2c\u5b9a.csv");
    EXPECT_EQ(asString(*files.readFile(path, 10)), "0123456789");
    EXPECT_FALSE(files.readFile(path, 9).has_value());  // over the limit
    EXPECT_EQ(asString(*files.readFileHead(path, 4)), "0123");
    EXPECT_EQ(asString(*files.readFileHead(path, 40)), "0123456789");
    EXPECT_FALSE(files.readFile(dir.u16(L"missing.csv"), 100).has_value());
}

// A card or a hostile folder can name things that are not files: a folder,
// a device such as NUL or COM1 (reserved in every folder), a named pipe,
// which would wait for a writer forever. None of them is read.
TEST_F(WinFileSystemTest, OnlyRegularFilesAreRead) {
    ::CreateDirectoryW((dir / L"sub.csv").c_str(), nullptr);
    const HANDLE pipe =
        ::CreateNamedPipeW(L"\\\\.\\pipe\\vx31-test-pipe", PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 512, 512, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const std::u16string notFiles[] = {dir.u16(L"sub.csv"), dir.u16(L"NUL"), u"NUL", u"\\\\.\\pipe\\vx31-test-pipe"};
    for (const auto& p : notFiles) {
        SCOPED_TRACE(::testing::Message() << std::string(p.begin(), p.end()));
        EXPECT_FALSE(files.readFile(p, 100).has_value());
        EXPECT_EQ(files.openFile(p, 100), nullptr);
        EXPECT_FALSE(files.readFileHead(p, 32).has_value());
    }
    ::CloseHandle(pipe);
}

TEST_F(WinFileSystemTest, AFileReadInPiecesIsCutOffWhenItGrowsPastTheLimit) {
    writeFile(dir / L"a.csv", "0123456789");
    EXPECT_EQ(files.openFile(dir.u16(L"a.csv"), 9), nullptr);
    auto file = files.openFile(dir.u16(L"a.csv"), 12);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), 10u);
    uint8_t buf[16] = {};
    EXPECT_EQ(file->read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, buf + 4), "0123");
    EXPECT_EQ(file->read(buf, 16), 6);
    EXPECT_EQ(file->read(buf, 16), 0);
    ASSERT_TRUE(file->rewind());
    EXPECT_EQ(file->read(buf, 16), 10);

    // Grown past the limit since it was opened (the reader shares writing).
    const HANDLE h = ::CreateFileW((dir / L"a.csv").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ::WriteFile(h, "abc", 3, &n, nullptr);
    ::CloseHandle(h);
    ASSERT_TRUE(file->rewind());
    EXPECT_EQ(file->read(buf, 16), -1);
}

TEST_F(WinFileSystemTest, NewFilesAreWrittenOnceAndNeverReplaced) {
    const std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_TRUE(files.writeNewFile(dir.u16(L"\u65b0.csv"), bytes));
    EXPECT_FALSE(files.writeNewFile(dir.u16(L"\u65b0.csv"), {9}));
    EXPECT_EQ(*files.readFile(dir.u16(L"\u65b0.csv"), 100), bytes);
    EXPECT_EQ(dir.names(), std::vector<std::wstring>{L"\u65b0.csv"});
}

// The lock every change of a markers' file takes: one holder at a time, a
// bounded wait, released with its holder, the lock file left in place.
TEST_F(WinFileSystemTest, ALockHasOneHolderAtATime) {
    const std::u16string lockPath = dir.u16(L"M.VMR.events.tsv.lock");
    FileLockResult first = files.lockFile(lockPath, 100);
    ASSERT_EQ(first.state, FileLockResult::State::Locked) << first.reason;
    EXPECT_EQ(files.lockFile(lockPath, 50).state, FileLockResult::State::Busy);
    first.lock.reset();
    EXPECT_EQ(files.lockFile(lockPath, 50).state, FileLockResult::State::Locked);
    EXPECT_TRUE(files.fileExists(lockPath));
}

}  // namespace
}  // namespace vx31
