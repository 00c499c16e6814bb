// SPDX-License-Identifier: Apache-2.0
// The Windows safe writer on media played by replacing some of its Win32
// calls: one that fills up, writes that come back short, a flush that fails,
// a redirector that cannot rename, and names taken or planted while the
// writer works. The real calls run underneath, on a real folder.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <ostream>
#include <thread>

#include "WinTestSupport.h"
#include "platform/SystemError.h"
#include "platform/win/WinFileSystem.h"
#include "platform/win/WinNewFile.h"

namespace vx31 {
namespace {

using wintest::readFile;
using wintest::TempFolder;
using wintest::writeFile;

// What the played medium does; the replaced calls read it.
struct Playground {
    DWORD moveError = 0;         // the rename fails with this code
    uint32_t writeLimit = 0;     // a write never writes more than this (0: no limit)
    size_t roomLeft = SIZE_MAX;  // bytes until the medium is full
    bool stall = false;          // writes succeed without writing anything
    DWORD flushError = 0;
    std::function<void(const wchar_t*)> beforeCreate;  // runs before every create
    std::function<void()> onFirstWrite;                // runs before the first write
    int creates = 0, moves = 0;
};
Playground play;

void* playCreate(const wchar_t* path) {
    ++play.creates;
    if (play.beforeCreate) play.beforeCreate(path);
    return win32NewFileCalls().createNew(path);
}
int playWrite(void* file, const void* data, uint32_t size, uint32_t* written) {
    if (play.onFirstWrite) std::exchange(play.onFirstWrite, nullptr)();
    *written = 0;
    if (play.stall) return TRUE;
    if (play.writeLimit) size = std::min(size, play.writeLimit);
    if (play.roomLeft == 0) {
        ::SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    size = static_cast<uint32_t>(std::min<size_t>(size, play.roomLeft));
    const int ok = win32NewFileCalls().write(file, data, size, written);
    play.roomLeft -= *written;
    return ok;
}
int playFlush(void* file) {
    if (play.flushError) {
        ::SetLastError(play.flushError);
        return FALSE;
    }
    return win32NewFileCalls().flush(file);
}
int playMove(const wchar_t* from, const wchar_t* to) {
    ++play.moves;
    if (play.moveError) {
        ::SetLastError(play.moveError);
        return FALSE;
    }
    return win32NewFileCalls().moveNoReplace(from, to);
}

const WinNewFileCalls kPlayCalls{playCreate,
                                 playWrite,
                                 playFlush,
                                 win32NewFileCalls().close,
                                 playMove,
                                 win32NewFileCalls().replace,
                                 win32NewFileCalls().remove};

// How the file is put in place on a given medium.
struct Medium {
    const char* name;
    DWORD moveError;
};
const Medium kMedia[] = {
    {"NTFS, FAT, exFAT, SMB: exclusive rename", 0},
    {"redirector without rename: exclusive create", ERROR_NOT_SUPPORTED},
    {"redirector refusing the call: exclusive create", ERROR_INVALID_FUNCTION},
};
void PrintTo(const Medium& m, std::ostream* os) { *os << m.name; }

class WinNewFileTest : public ::testing::TestWithParam<Medium> {
protected:
    void SetUp() override {
        play = Playground{};
        play.moveError = GetParam().moveError;
        bytes.resize(200000);
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 7 + k / 251);
    }
    void TearDown() override { play = Playground{}; }
    FileWriteResult write(const std::wstring& name) {
        return createNewFileW(dir / name, bytes.data(), bytes.size(), kPlayCalls);
    }
    std::string expected() const { return std::string(bytes.begin(), bytes.end()); }
    bool inPlace() const { return GetParam().moveError != 0; }

    TempFolder dir;
    std::vector<uint8_t> bytes;
};

TEST_P(WinNewFileTest, WritesTheBytesAndLeavesNoTemporary) {
    play.writeLimit = 4093;  // short writes are continued, not taken for the end
    const auto r = write(L"out.csv");
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(play.moves, 1);
    EXPECT_EQ(readFile(dir / L"out.csv"), expected());
    EXPECT_EQ(dir.names(), std::vector<std::wstring>{L"out.csv"});
}

TEST_P(WinNewFileTest, NeverReplacesAFile) {
    writeFile(dir / L"taken.csv", "keep");
    ::CreateDirectoryW((dir / L"folder.csv").c_str(), nullptr);
    for (const wchar_t* name : {L"taken.csv", L"TAKEN.CSV", L"folder.csv"}) {  // names fold case on Windows
        SCOPED_TRACE(::testing::Message() << static_cast<const void*>(name));
        const auto r = write(name);
        EXPECT_EQ(r.error, EEXIST);
        EXPECT_EQ(r.reason, "exists already; not replaced");
    }
    EXPECT_EQ(play.creates, 0);  // refused before a byte is written
    EXPECT_EQ(readFile(dir / L"taken.csv"), "keep");
    EXPECT_EQ(dir.names(), (std::vector<std::wstring>{L"folder.csv", L"taken.csv"}));
}

// The name is taken after the early check, while the bytes are written: the
// placement itself must refuse it, whichever way the medium places files.
TEST_P(WinNewFileTest, ANameTakenDuringTheWriteIsNotReplaced) {
    play.onFirstWrite = [&] { writeFile(dir / L"f.csv", "other"); };
    const auto r = write(L"f.csv");
    EXPECT_EQ(r.error, EEXIST) << r.reason;
    EXPECT_EQ(readFile(dir / L"f.csv"), "other");
    EXPECT_EQ(dir.names(), std::vector<std::wstring>{L"f.csv"});
}

// A file planted at the temporary name the writer picks is neither opened
// nor removed: the writer takes another name.
TEST_P(WinNewFileTest, AFilePlantedAtTheTemporaryNameIsLeftAlone) {
    std::wstring planted;
    play.beforeCreate = [&](const wchar_t* path) {
        if (planted.empty() && std::wstring(path).find(L".vx31-") != std::wstring::npos) {
            planted = path;
            writeFile(planted, "planted");
        }
    };
    const auto r = write(L"out.csv");
    ASSERT_TRUE(r.ok()) << r.reason;
    ASSERT_FALSE(planted.empty());
    EXPECT_EQ(readFile(planted), "planted");
    EXPECT_EQ(readFile(dir / L"out.csv"), expected());
}

// A full medium, a write that makes no progress, a failing flush: reported
// with the cause, nothing left behind.
TEST_P(WinNewFileTest, AFailedWriteReportsTheCauseAndLeavesNothing) {
    struct Fault {
        const char* name;
        size_t roomLeft;
        bool stall;
        DWORD flushError;
        int error;
    };
    const Fault faults[] = {
        {"full at once", 0, false, 0, ENOSPC},
        {"full half-way", 100000, false, 0, ENOSPC},
        {"no progress", SIZE_MAX, true, 0, ENOSPC},
        {"flush fails", SIZE_MAX, false, ERROR_WRITE_FAULT, EIO},
        {"card pulled", SIZE_MAX, false, ERROR_DEV_NOT_EXIST, ENODEV},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        play.roomLeft = f.roomLeft;
        play.stall = f.stall;
        play.flushError = f.flushError;
        const auto r = write(L"out.csv");
        EXPECT_EQ(r.error, f.error);
        EXPECT_EQ(r.reason, systemErrorText(f.error));
        EXPECT_TRUE(dir.names().empty());
    }
}

// Where the target itself is written (the last resort writes the bytes a
// second time), a medium that fills during that write leaves no
// half-written target; elsewhere the same room is enough.
TEST_P(WinNewFileTest, AFullMediumDuringTheInPlaceWriteRemovesTheTarget) {
    play.roomLeft = bytes.size() + bytes.size() / 2;
    const auto r = write(L"out.csv");
    EXPECT_EQ(r.error, inPlace() ? ENOSPC : 0);
    EXPECT_EQ(dir.names(), inPlace() ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"out.csv"});
}

INSTANTIATE_TEST_SUITE_P(Media, WinNewFileTest, ::testing::ValuesIn(kMedia), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p && *p != ':'; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// A rename that fails for another reason (access denied: a virus scanner
// holding the temporary file) is reported, not worked around.
TEST(WinNewFile, OtherRenameFailuresAreReported) {
    TempFolder dir;
    play = Playground{};
    play.moveError = ERROR_ACCESS_DENIED;
    const std::vector<uint8_t> bytes = {1, 2, 3};
    const auto r = createNewFileW(dir / L"out.csv", bytes.data(), bytes.size(), kPlayCalls);
    EXPECT_EQ(r.error, EACCES);
    EXPECT_TRUE(dir.names().empty());
    play = Playground{};
}

// Writers racing for one name: exactly one wins, the others are told the
// name exists, and the file holds the winner's bytes whole.
TEST(WinNewFile, OfWritersRacingForANameExactlyOneWins) {
    TempFolder dir;
    const std::wstring target = dir / L"race.csv";
    constexpr int kWriters = 8;
    std::vector<std::vector<uint8_t>> contents(kWriters);
    for (int w = 0; w < kWriters; ++w) contents[w].assign(50000 + w, static_cast<uint8_t>('a' + w));
    std::vector<FileWriteResult> results(kWriters);
    // Every writer passes the early check before any has placed its file.
    std::atomic<int> waiting{kWriters};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back([&, w] {
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            results[w] = createNewFileW(target, contents[w].data(), contents[w].size());
        });
    for (auto& t : threads) t.join();
    int winners = 0, winner = -1;
    for (int w = 0; w < kWriters; ++w) {
        if (results[w].ok()) {
            ++winners;
            winner = w;
        } else {
            EXPECT_EQ(results[w].error, EEXIST) << results[w].reason;
        }
    }
    ASSERT_EQ(winners, 1);
    EXPECT_EQ(readFile(target), std::string(contents[winner].begin(), contents[winner].end()));
    EXPECT_EQ(dir.names(), std::vector<std::wstring>{L"race.csv"});
}

// Through the file system interface: the cause of a real failure and the
// bool form.
TEST(WinNewFile, TheFileSystemWritesThroughTheReplacedCalls) {
    TempFolder dir;
    play = Playground{};
    play.moveError = ERROR_NOT_SUPPORTED;
    WinFileSystem files;
    files.setNewFileCalls(kPlayCalls);
    EXPECT_TRUE(files.writeNewFile(dir.u16(L"a.csv"), {1, 2, 3}));
    EXPECT_EQ(play.moves, 1);
    EXPECT_EQ(readFile(dir / L"a.csv"), "\x01\x02\x03");
    EXPECT_EQ(files.writeNewFileDetailed(dir.u16(L"a.csv"), {4}).error, EEXIST);
    const auto missing = files.writeNewFileDetailed(dir.u16(L"no\\such\\folder.csv"), {4});
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(missing.reason, systemErrorText(ENOENT));
    play = Playground{};
}

// A file replaced on purpose: the new contents whole, or the old ones whole.
TEST(ReplaceFileContents, ReplacesCreatesAndKeepsTheOldContentsOnFailure) {
    TempFolder dir;
    play = Playground{};
    const std::string first = "first version", second(300000, 'x');
    const auto bytesOf = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };

    const auto b1 = bytesOf(first);
    ASSERT_TRUE(replaceFileContents(dir / L"markers.txt", b1.data(), b1.size()).ok());  // created
    EXPECT_EQ(readFile(dir / L"markers.txt"), first);

    const auto b2 = bytesOf(second);
    const auto replaced = replaceFileContents(dir / L"markers.txt", b2.data(), b2.size());
    ASSERT_TRUE(replaced.ok()) << replaced.reason;
    EXPECT_EQ(readFile(dir / L"markers.txt"), second);

    play.roomLeft = 1000;  // the medium fills while the new version is written
    const auto b3 = bytesOf(first + first);
    EXPECT_EQ(replaceFileContents(dir / L"markers.txt", b3.data(), b3.size(), kPlayCalls).error, 0);
    play.roomLeft = 10;
    EXPECT_EQ(replaceFileContents(dir / L"markers.txt", b2.data(), b2.size(), kPlayCalls).error, ENOSPC);
    EXPECT_EQ(readFile(dir / L"markers.txt"), first + first);
    EXPECT_EQ(dir.names(), std::vector<std::wstring>{L"markers.txt"});
    play = Playground{};
}

}  // namespace
}  // namespace vx31
