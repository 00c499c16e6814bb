// SPDX-License-Identifier: Apache-2.0
// The safe writer on file systems played by replacing some of its system
// calls: ones that refuse hard links (FAT, exFAT, many shares), that refuse
// the exclusive rename too, media that fill up, writes that come back short,
// and names taken or planted while the writer works.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/NewFile.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

// What the played file system does; the replaced calls read it.
struct Playground {
    int linkError = 0;           // link() fails with this errno
    int renameError = 0;         // renameNoReplace() fails with this errno
    size_t writeLimit = 0;       // a write never writes more than this (0: no limit)
    size_t roomLeft = SIZE_MAX;  // bytes until the medium is full (ENOSPC)
    int fsyncError = 0;
    int replaceError = 0;                         // the plain rename over the claim fails with this errno
    std::function<void(const char*)> beforeOpen;  // runs before every open
    std::function<void()> onFirstWrite;           // runs before the first write
    int links = 0, renames = 0, replaces = 0, opens = 0;
    std::vector<int> openFlags;
};
Playground play;

int playOpen(const char* path, int flags, mode_t mode) {
    ++play.opens;
    play.openFlags.push_back(flags);
    if (play.beforeOpen) play.beforeOpen(path);
    return posixNewFileCalls().open(path, flags, mode);
}
ssize_t playWrite(int fd, const void* data, size_t size) {
    if (play.onFirstWrite) std::exchange(play.onFirstWrite, nullptr)();
    if (play.writeLimit) size = std::min(size, play.writeLimit);
    if (play.roomLeft == 0) {
        errno = ENOSPC;
        return -1;
    }
    size = std::min(size, play.roomLeft);
    const ssize_t n = posixNewFileCalls().write(fd, data, size);
    if (n > 0) play.roomLeft -= static_cast<size_t>(n);
    return n;
}
int playFsync(int fd) {
    if (play.fsyncError) {
        errno = play.fsyncError;
        return -1;
    }
    return posixNewFileCalls().fsync(fd);
}
int playLink(const char* from, const char* to) {
    ++play.links;
    if (play.linkError) {
        errno = play.linkError;
        return -1;
    }
    return posixNewFileCalls().link(from, to);
}
int playRename(const char* from, const char* to) {
    ++play.renames;
    if (play.renameError) {
        errno = play.renameError;
        return -1;
    }
    return posixNewFileCalls().renameNoReplace(from, to);
}

int playReplace(const char* from, const char* to) {
    ++play.replaces;
    if (play.replaceError) {
        errno = play.replaceError;
        return -1;
    }
    return posixNewFileCalls().rename(from, to);
}

const NewFileCalls kPlayCalls{
    playOpen,   playWrite, playFsync, posixNewFileCalls().close, playLink, playRename, posixNewFileCalls().unlink,
    playReplace};

// How the file is put in place on a given file system.
struct Medium {
    const char* name;
    int linkError;
    int renameError;
};
const Medium kMedia[] = {
    {"local disk: link", 0, 0},
    {"FAT: no links, exclusive rename", EPERM, 0},
    {"share: links not supported, exclusive rename", EOPNOTSUPP, 0},
    {"FAT and exFAT through FUSE: neither, claim and rename over it", EPERM, EINVAL},
    {"other device, no renameat2", EXDEV, ENOSYS},
};
void PrintTo(const Medium& m, std::ostream* os) { *os << m.name; }

class NewFileTest : public ::testing::TestWithParam<Medium> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vx31-newfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        play = Playground{};
        play.linkError = GetParam().linkError;
        play.renameError = GetParam().renameError;
        bytes.resize(200000);
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 7 + k / 251);
    }
    void TearDown() override {
        play = Playground{};
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    FileWriteResult write(const std::string& name) {
        return createNewFile((dir / name).string(), bytes.data(), bytes.size(), kPlayCalls);
    }
    std::vector<uint8_t> read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The expected placement was used.
    void expectPlacement() {
        EXPECT_EQ(play.links, 1);
        EXPECT_EQ(play.renames, GetParam().linkError ? 1 : 0);
        EXPECT_EQ(play.replaces, GetParam().renameError ? 1 : 0);
    }
    fs::path dir;
    std::vector<uint8_t> bytes;
};

TEST_P(NewFileTest, WritesTheBytesAndLeavesNoTemporary) {
    play.writeLimit = 4093;  // short writes are continued, not taken for the end
    const auto r = write("out.csv");
    ASSERT_TRUE(r.ok()) << r.reason;
    expectPlacement();
    EXPECT_EQ(read("out.csv"), bytes);
    EXPECT_EQ(names(), std::vector<std::string>{"out.csv"});
    // Every file the writer creates is created exclusively, never through a link.
    for (const int flags : play.openFlags) {
        EXPECT_EQ(flags & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
    }
}

TEST_P(NewFileTest, NeverReplacesAFileOrWritesThroughALink) {
    std::ofstream(dir / "taken.csv") << "keep";
    fs::create_symlink(dir / "victim", dir / "dangling.csv");
    fs::create_symlink(dir / "taken.csv", dir / "link.csv");
    for (const char* name : {"taken.csv", "dangling.csv", "link.csv"}) {
        SCOPED_TRACE(name);
        const auto r = write(name);
        EXPECT_EQ(r.error, EEXIST);
        EXPECT_EQ(r.reason, "exists already; not replaced");
    }
    EXPECT_FALSE(fs::exists(dir / "victim"));
    EXPECT_EQ(read("taken.csv"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling.csv", "link.csv", "taken.csv"}));
}

// The name is taken after the early check, while the bytes are written: the
// placement itself must refuse it, whichever way the medium places files.
TEST_P(NewFileTest, ANameTakenDuringTheWriteIsNotReplaced) {
    for (const bool planted : {false, true}) {
        SCOPED_TRACE(planted ? "a planted link" : "a file");
        const fs::path target = dir / (planted ? "l.csv" : "f.csv");
        play.onFirstWrite = [&] {
            if (planted)
                fs::create_symlink(dir / "victim", target);
            else
                std::ofstream(target) << "other";
        };
        const auto r = write(target.filename().string());
        EXPECT_EQ(r.error, EEXIST) << r.reason;
        EXPECT_FALSE(fs::exists(dir / "victim"));
    }
    EXPECT_EQ(read("f.csv"), (std::vector<uint8_t>{'o', 't', 'h', 'e', 'r'}));
    EXPECT_EQ(names(), (std::vector<std::string>{"f.csv", "l.csv"}));
}

// A link planted at the temporary name the writer picks is not followed:
// the writer takes another name.
TEST_P(NewFileTest, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    std::string planted;
    play.beforeOpen = [&](const char* path) {
        if (planted.empty() && isNewFileTemporaryName(fs::path(path).filename().string())) {
            planted = path;
            fs::create_symlink(dir / "victim", planted);
        }
    };
    const auto r = write("out.csv");
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_FALSE(planted.empty());
    EXPECT_FALSE(fs::exists(dir / "victim"));
    EXPECT_EQ(read("out.csv"), bytes);
    EXPECT_TRUE(fs::is_symlink(planted));  // not the writer's: left alone
}

// A full medium, a failing flush: reported with the cause, nothing left.
TEST_P(NewFileTest, AFailedWriteReportsTheCauseAndLeavesNothing) {
    struct Fault {
        const char* name;
        size_t roomLeft;
        int fsyncError;
        int error;
    };
    const Fault faults[] = {
        {"full at once", 0, 0, ENOSPC},
        {"full half-way", 100000, 0, ENOSPC},
        {"flush fails", SIZE_MAX, EIO, EIO},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        play.roomLeft = f.roomLeft;
        play.fsyncError = f.fsyncError;
        const auto r = write("out.csv");
        EXPECT_EQ(r.error, f.error);
        EXPECT_EQ(r.reason, std::strerror(f.error));
        EXPECT_TRUE(names().empty());
    }
}

// The bytes are written once on every medium: room for the file is enough.
// The last resort once wrote the target a second time beside the complete
// temporary copy, so a 1 MB file failed with 1.6 MB free on FAT.
TEST_P(NewFileTest, RoomForTheBytesOnceIsEnoughOnEveryMedium) {
    play.roomLeft = bytes.size();
    const auto r = write("out.csv");
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(read("out.csv"), bytes);
    EXPECT_EQ(names(), std::vector<std::string>{"out.csv"});
}

// Where the file goes over a claim of the final name, a rename that fails
// takes the claim back: the name is free again, nothing empty is left. The
// other media never rename over anything.
TEST_P(NewFileTest, AFailedRenameOverTheClaimLeavesNothing) {
    const bool claims = GetParam().renameError != 0;
    play.replaceError = EIO;
    const auto r = write("out.csv");
    EXPECT_EQ(r.error, claims ? EIO : 0) << r.reason;
    EXPECT_EQ(names(), claims ? std::vector<std::string>{} : std::vector<std::string>{"out.csv"});
}

INSTANTIATE_TEST_SUITE_P(Media, NewFileTest, ::testing::ValuesIn(kMedia), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p && *p != ':'; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// Through the file system interface: a real cause and the bool form.
TEST(NewFileInterface, PosixFileSystemWritesThroughTheReplacedCalls) {
    std::string pattern = (fs::temp_directory_path() / "vx31-newfile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    play = Playground{};
    play.linkError = EPERM;
    play.renameError = EINVAL;
    PosixFileSystem files;
    files.setNewFileCalls(kPlayCalls);
    const std::u16string path = pathFromNative(pattern + "/a.csv");
    EXPECT_TRUE(files.writeNewFile(path, {1, 2, 3}));
    EXPECT_EQ(play.renames, 1);
    const auto again = files.writeNewFileDetailed(path, {4});
    EXPECT_EQ(again.error, EEXIST);
    const auto missing = files.writeNewFileDetailed(pathFromNative(pattern + "/no/such/folder.csv"), {4});
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(missing.reason, std::strerror(ENOENT));
    fs::remove_all(pattern);
    play = Playground{};
}

}  // namespace
}  // namespace vx31
