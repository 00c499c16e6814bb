// SPDX-License-Identifier: Apache-2.0
// The safe writer on the media it meets, the real ones included: FAT and
// exFAT mounted through FUSE, which refuse hard links (EPERM) and the
// exclusive rename (EINVAL), as a card or a stick does. On each: an existing
// file or a planted link is never written through; a crash at any step
// leaves nothing, an empty file or the complete file at the final name,
// never a part of it (FAT once kept 4.6 of 8.5 MB, read as a valid
// measurement); a signal at any step leaves no temporary file and the final
// name as it was; the bytes need their own room only once; and of many
// writers racing for one name exactly one wins, with its whole file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/NewFile.h"
#include "platform/testing/ScriptedServices.h"
#include "support/FuseImage.h"
#include "support/StopAtStep.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;
using testing::FuseImage;
using testing::FuseKind;

const NewFileCalls& refusingLinks() {
    static NewFileCalls calls = [] {
        NewFileCalls c = posixNewFileCalls();
        c.link = refuseLinkCall;
        return c;
    }();
    return calls;
}
const NewFileCalls& refusingLinksAndRenames() {
    static NewFileCalls calls = [] {
        NewFileCalls c = refusingLinks();
        c.renameNoReplace = refuseRenameNoReplaceCall;
        return c;
    }();
    return calls;
}

struct Medium {
    const char* name;
    std::optional<FuseKind> fuse;              // a real FUSE file system, or the local disk
    const NewFileCalls& (*calls)() = nullptr;  // the local disk playing a medium
};
const Medium kMedia[] = {
    {"local disk", std::nullopt, posixNewFileCalls},
    {"local disk refusing links", std::nullopt, refusingLinks},
    {"local disk refusing links and exclusive renames", std::nullopt, refusingLinksAndRenames},
    {"FAT through fusefat", FuseKind::Fat, posixNewFileCalls},
    {"exFAT through exfat-fuse", FuseKind::ExFat, posixNewFileCalls},
};
void PrintTo(const Medium& m, std::ostream* os) { *os << m.name; }

class WriterMedia : public ::testing::TestWithParam<Medium> {
protected:
    void SetUp() override {
        const Medium& m = GetParam();
        if (m.fuse) {
            image = std::make_unique<FuseImage>(*m.fuse, 16);
            if (!image->mounted()) GTEST_SKIP() << "no FUSE medium: " << image->skipReason();
            dir = image->path();
        } else {
            std::string pattern = (fs::temp_directory_path() / "vx31-media-XXXXXX").string();
            ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
            dir = local = pattern;
        }
        bytes.resize(300000);
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 13 + k / 509);
    }
    void TearDown() override {
        std::error_code ec;
        if (!local.empty()) fs::remove_all(local, ec);
    }
    const NewFileCalls& calls() const { return GetParam().calls(); }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    std::vector<uint8_t> read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        for (const auto& n : names())
            if (isNewFileTemporaryName(n)) out.push_back(n);
        return out;
    }
    void clear() const {
        for (const auto& n : names()) fs::remove(file(n));
    }

    std::unique_ptr<FuseImage> image;
    std::string dir, local;
    std::vector<uint8_t> bytes;
};

TEST_P(WriterMedia, NeverReplacesAFileOrWritesThroughALink) {
    std::ofstream(file("taken.csv")) << "keep";
    const bool links = !GetParam().fuse;  // FAT and exFAT have no symbolic links
    if (links) fs::create_symlink(file("victim"), file("dangling.csv"));
    const auto first = createNewFile(file("new.csv"), bytes.data(), bytes.size(), calls());
    ASSERT_TRUE(first.ok()) << first.reason;
    for (const char* name : {"taken.csv", "new.csv", "dangling.csv"}) {
        if (!links && std::string(name) == "dangling.csv") continue;
        SCOPED_TRACE(name);
        const auto r = createNewFile(file(name), bytes.data(), 10, calls());
        EXPECT_EQ(r.error, EEXIST) << r.reason;
    }
    EXPECT_EQ(read("taken.csv"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(read("new.csv"), bytes);
    EXPECT_FALSE(fs::exists(file("victim")));
    EXPECT_TRUE(temporaries().empty());
}

// SIGKILL before every step of the writer: whatever the step, the final
// name shows nothing, an empty file, or the complete file.
TEST_P(WriterMedia, ACrashAtAnyStepLeavesNoPartOfTheFile) {
    int steps = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("stopped before step " + std::to_string(n));
        const auto r = testing::writeStoppedAt(file("out.csv"), bytes, n, SIGKILL, calls());
        const bool there = fs::exists(file("out.csv"));
        if (there) {
            const auto got = read("out.csv");
            EXPECT_TRUE(got.empty() || got == bytes) << got.size() << " of " << bytes.size() << " bytes";
        }
        if (!r.stopped) {
            EXPECT_TRUE(r.wrote);
            EXPECT_EQ(read("out.csv"), bytes);
            break;
        }
        ++steps;
        clear();
        ASSERT_LT(n, 200) << "the write never ends";
    }
    EXPECT_GT(steps, 5);  // the file was written in pieces: there were steps in the middle
}

// SIGTERM before every step, SIGINT and SIGHUP in the middle: the program
// ends by the signal, no temporary file and no claim is left, the final
// name is as it was unless the file was already complete, and standard
// error names the file that was not written.
TEST_P(WriterMedia, ASignalAtAnyStepLeavesNoTemporaryAndTheNameAsItWas) {
    struct Stop {
        int signal;
        const char* name;
    };
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE("SIGTERM before step " + std::to_string(n));
        const auto r = testing::writeStoppedAt(file("out.csv"), bytes, n, SIGTERM, calls());
        EXPECT_TRUE(temporaries().empty());
        if (!r.stopped) {
            EXPECT_TRUE(r.wrote);
            break;
        }
        if (fs::exists(file("out.csv"))) {
            EXPECT_EQ(read("out.csv"), bytes);  // the signal came once the file was in place
        } else {
            EXPECT_NE(r.err.find("out.csv: not written (interrupted by SIGTERM)"), std::string::npos) << r.err;
        }
        clear();
        ASSERT_LT(n, 200) << "the write never ends";
    }
    for (const Stop& s : {Stop{SIGINT, "SIGINT"}, Stop{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(s.name);
        clear();
        const auto r = testing::writeStoppedAt(file("out.csv"), bytes, 4, s.signal, calls());  // among the writes
        EXPECT_TRUE(r.stopped);
        EXPECT_TRUE(names().empty());
        EXPECT_NE(r.err.find(std::string("out.csv: not written (interrupted by ") + s.name + ")"), std::string::npos)
            << r.err;
    }
}

// Room for the file and a little more is enough: the bytes are on the
// medium once, not a second time beside a complete temporary copy.
class WriterOnFuse : public WriterMedia {};

TEST_P(WriterOnFuse, RoomForTheFileOnceIsEnough) {
    std::vector<uint8_t> big(6 << 20);
    for (size_t k = 0; k < big.size(); ++k) big[k] = static_cast<uint8_t>(k * 31 + k / 4099);
    ASSERT_TRUE(image->leaveFree(static_cast<long long>(big.size()) + (96 << 10)));
    const auto r = createNewFile(file("big.csv"), big.data(), big.size(), calls());
    ASSERT_TRUE(r.ok()) << r.reason << " with " << image->freeBytes() << " bytes free";
    EXPECT_EQ(read("big.csv"), big);
    // And a file that does not fit fails with the system's own cause
    // (exfat-fuse says ENOSPC, fusefat EPERM) and leaves nothing.
    const auto full = createNewFile(file("more.csv"), big.data(), big.size(), calls());
    EXPECT_NE(full.error, 0);
    EXPECT_EQ(full.reason, std::strerror(full.error));
    EXPECT_FALSE(fs::exists(file("more.csv")));
    EXPECT_TRUE(temporaries().empty());
}

// Writers in separate processes race for one name: exactly one makes it,
// with its own complete file; the others are told the name is taken.
TEST_P(WriterMedia, OfRacingWritersExactlyOneWinsWithItsWholeFile) {
    constexpr int kWriters = 8;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<uint8_t> mine(bytes);
            mine[0] = static_cast<uint8_t>(w);
            const auto r = createNewFile(file("race.csv"), mine.data(), mine.size(), calls());
            ::_exit(r.ok() ? 0 : r.error == EEXIST ? 1 : 2);
        }
        pids.push_back(pid);
    }
    int winners = 0, winner = -1;
    for (int w = 0; w < kWriters; ++w) {
        int status = 0;
        ::waitpid(pids[static_cast<size_t>(w)], &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 2) << "writer " << w << " failed otherwise than on the taken name";
        if (WEXITSTATUS(status) == 0) {
            ++winners;
            winner = w;
        }
    }
    ASSERT_EQ(winners, 1);
    std::vector<uint8_t> expected(bytes);
    expected[0] = static_cast<uint8_t>(winner);
    EXPECT_EQ(read("race.csv"), expected);
    EXPECT_EQ(names(), std::vector<std::string>{"race.csv"});
}

std::string mediumName(const ::testing::TestParamInfo<Medium>& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    return n;
}
INSTANTIATE_TEST_SUITE_P(Media, WriterMedia, ::testing::ValuesIn(kMedia), mediumName);
// The media whose free room a test can set.
INSTANTIATE_TEST_SUITE_P(Media, WriterOnFuse, ::testing::Values(kMedia[3], kMedia[4]), mediumName);

}  // namespace
}  // namespace vx31
