// SPDX-License-Identifier: Apache-2.0
// The advisory lock every change of a markers' file takes: one holder at a
// time, a bounded wait, a link at the lock's name never followed, and on
// FAT through FUSE either a working lock or a plain "unsupported", never a
// failure that would stop the change.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/PosixFileSystem.h"
#include "support/FuseImage.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;
using State = FileLockResult::State;

std::u16string u16(const std::string& s) { return fs::path(s).u16string(); }

void expectOneHolderAtATime(FileSystem& files, const std::string& lockPath) {
    FileLockResult first = files.lockFile(u16(lockPath), 100);
    if (first.state == State::Unsupported) return;  // the medium keeps none: the change checks instead
    ASSERT_EQ(first.state, State::Locked) << first.reason;
    EXPECT_EQ(files.lockFile(u16(lockPath), 50).state, State::Busy) << "a second holder waits, then gives up";
    first.lock.reset();
    EXPECT_EQ(files.lockFile(u16(lockPath), 50).state, State::Locked) << "released with its holder";
}

TEST(FileLock, OneHolderAtATimeAndReleasedWithItsHolder) {
    const fs::path dir = fs::temp_directory_path() / ("vx31-lock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    PosixFileSystem files;
    expectOneHolderAtATime(files, (dir / "M.VMR.events.tsv.lock").string());
    EXPECT_TRUE(fs::exists(dir / "M.VMR.events.tsv.lock")) << "left in place for the next holder";

    // A link planted at the lock's name is not followed (nothing is made at
    // its target).
    fs::create_symlink(dir / "target", dir / "planted.lock");
    const FileLockResult planted = files.lockFile(u16((dir / "planted.lock").string()), 50);
    EXPECT_EQ(planted.state, State::Failed);
    EXPECT_FALSE(fs::exists(dir / "target"));
    fs::remove_all(dir);
}

TEST(FileLock, OnFatThroughFuseTheLockWorksOrIsPlainlyUnsupported) {
    testing::FuseImage image(testing::FuseKind::Fat, 16);
    if (!image.mounted()) GTEST_SKIP() << image.skipReason();
    PosixFileSystem files;
    {
        const FileLockResult r = files.lockFile(u16(image.file("M.VMR.events.tsv.lock")), 100);
        EXPECT_NE(r.state, State::Failed) << r.reason;
        EXPECT_NE(r.state, State::Busy);
    }
    expectOneHolderAtATime(files, image.file("M.VMR.events.tsv.lock"));
}

}  // namespace
}  // namespace vx31
