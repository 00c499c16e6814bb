// SPDX-License-Identifier: Apache-2.0
// The one file replaced on purpose: the new contents or the old, never a
// part; the previous version kept beside it; never through a symbolic link;
// nothing left behind by a crash or a signal at any step.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/NewFile.h"
#include "support/StopAtStep.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx31-replace-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    FileWriteResult replace(const std::string& text) const {
        return replaceFile(file("a.tsv"), reinterpret_cast<const uint8_t*>(text.data()), text.size(), file("a.tsv~"));
    }
    fs::path dir;
};

TEST_F(ReplaceFile, NewContentsInPlaceAndThePreviousKeptAsTheBackup) {
    ASSERT_TRUE(replace("first\n").ok()) << "a missing file is created";
    EXPECT_EQ(names(), (std::vector<std::string>{"a.tsv"})) << "no backup of nothing, no temporary";
    ASSERT_TRUE(replace("second\n").ok());
    ASSERT_TRUE(replace("third\n").ok());
    EXPECT_EQ(read("a.tsv"), "third\n");
    EXPECT_EQ(read("a.tsv~"), "second\n") << "the version before the last save";
    EXPECT_EQ(names(), (std::vector<std::string>{"a.tsv", "a.tsv~"}));
}

// A link planted at the name would have the write land in its target (a
// file of someone else's, or the measurement itself).
TEST_F(ReplaceFile, ASymbolicLinkAtTheNameIsRefusedAndItsTargetUntouched) {
    put("target", "theirs");
    fs::create_symlink(dir / "target", dir / "a.tsv");
    FileWriteResult r = replace("mine");
    EXPECT_EQ(r.error, ELOOP);
    EXPECT_EQ(read("target"), "theirs");
    EXPECT_TRUE(fs::is_symlink(dir / "a.tsv"));

    fs::remove(dir / "a.tsv");
    fs::create_symlink(dir / "nowhere", dir / "a.tsv");  // dangling
    EXPECT_EQ(replace("mine").error, ELOOP);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    fs::remove(dir / "a.tsv");
    fs::create_directory(dir / "a.tsv");
    EXPECT_EQ(replace("mine").error, EISDIR);
}

// A crash (SIGKILL) or a stop (SIGTERM) before every step of the replace:
// the name holds the old contents or the new, the backup the old contents
// if anything, and no temporary file is left after a stop.
TEST_F(ReplaceFile, AStopAtAnyStepLeavesTheOldOrTheNewFileWhole) {
    const std::string before(200000, 'o'), after(150000, 'n');
    const std::vector<uint8_t> bytes(after.begin(), after.end());
    for (int sig : {SIGKILL, SIGTERM}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(sig == SIGKILL ? "SIGKILL" : "SIGTERM") + " before step " + std::to_string(n));
            fs::remove_all(dir);
            fs::create_directories(dir);
            put("a.tsv", before);
            const auto r =
                testing::replaceStoppedAt(file("a.tsv"), bytes, file("a.tsv~"), n, sig, posixNewFileCalls(), 1 << 15);
            const std::string now = read("a.tsv");
            EXPECT_TRUE(now == before || now == after) << now.size() << " bytes";
            if (fs::exists(dir / "a.tsv~")) {
                EXPECT_EQ(read("a.tsv~"), before);
            }
            if (!r.stopped) {
                EXPECT_TRUE(r.wrote);
                EXPECT_EQ(now, after);
                break;
            }
            if (sig == SIGTERM) {
                for (const std::string& name : names())
                    EXPECT_FALSE(isNewFileTemporaryName(name)) << name << " left behind";
                if (now == before) {
                    EXPECT_NE(r.err.find("a.tsv: not written (interrupted by SIGTERM)"), std::string::npos) << r.err;
                }
            }
            ASSERT_LT(n, 200) << "the replace never ends";
        }
    }
}

}  // namespace
}  // namespace vx31
