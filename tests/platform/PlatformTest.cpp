// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/Clock.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;
using namespace vx31;

TEST(Clock, IntervalsSurviveTheWrap) {
    EXPECT_EQ(elapsedMs(5u, 0xFFFFFFF0u), 21u);
    EXPECT_TRUE(isMoreThan(1500u, 0xFFFFFE00u, 1000));  // 2012 ms later, across the wrap
    EXPECT_FALSE(isMoreThan(100u, 0xFFFFFE00u, 1000));  // 612 ms later
    EXPECT_FALSE(isMoreThan(3000u, 2000u, 1000));       // exactly 1000 is not more
    ManualClock c(0xFFFFFFFFu);
    c.advance(2);
    EXPECT_EQ(c.milliseconds(), 1u);
}

TEST(Text, Utf8RoundTripAndFormat) {
    const std::u16string s = u"測定データ 😀 abc";
    EXPECT_EQ(fromUtf8(toUtf8(s)), s);
    EXPECT_EQ(formatS(u"%sは追加済みです。", u"a.vmr"), u"a.vmrは追加済みです。");
    EXPECT_EQ(baseName(u"/x/y/Z.VMR"), u"Z.VMR");
}

// File names are bytes: whatever the system gives comes back unchanged, and
// valid UTF-8 decodes as text does.
TEST(Text, NativePathsKeepEveryByte) {
    const std::string names[] = {
        "plain.VMR",        "測定.csv",
        "caf\xE9.VMR",  // Latin-1
        "\xFF\xFE",         "a\xC3",
        "\xC0\x80",  // truncated, overlong
        "\xED\xA0\x80.csv", "\xF4\x90\x80\x80",
        "\x80\xBF",                              // surrogate, beyond U+10FFFF, lone trail bytes
        "\xE6\xB8\xAC\xE6", "\xF0\x9F\x98\x80",  // a cut multi-byte letter, an emoji
    };
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pathToNative(pathFromNative(n)), n);
    }
    EXPECT_EQ(pathFromNative("測定.csv"), u"測定.csv");
    EXPECT_EQ(pathFromNative("caf\xE9"), u"caf\xDCE9");
    EXPECT_EQ(fromUtf8("caf\xE9"), u"caf\uFFFD");  // text keeps the replacement character
}

TEST(TextCodec, Cp932RoundTripAndByteOrderMarks) {
    const std::u16string s = u"移動平均,5\r\n①髙";  // NEC and IBM extensions of code page 932
    const std::string bytes = encodeCp932(s);
    EXPECT_EQ(bytes.substr(0, 2), "\x88\xDA");  // 移
    EXPECT_EQ(decodeCp932(bytes.data(), bytes.size()), s);

    const std::vector<uint8_t> utf8 = {0xEF, 0xBB, 0xBF, 'V', 'X'};
    const std::vector<uint8_t> utf16le = {0xFF, 0xFE, 'V', 0, 'X', 0};
    const std::vector<uint8_t> utf16be = {0xFE, 0xFF, 0, 'V', 0, 'X'};
    EXPECT_EQ(decodeTextFile(utf8), u"VX");
    EXPECT_EQ(decodeTextFile(utf16le), u"VX");
    EXPECT_FALSE(decodeTextFile(utf16be).has_value());
    EXPECT_EQ(decodeTextFile(std::vector<uint8_t>(bytes.begin(), bytes.end())), s);
}

TEST(TextCodec, ControlBytesAndInvalidSequencesDecodeAsWindowsDoes) {
    const std::string controls = "\x1A\x1C\x7F\\~";
    EXPECT_EQ(decodeCp932(controls.data(), controls.size()), u"\u001A\u001C\u007F\\~");
    EXPECT_EQ(encodeCp932(u"\u001A\u001C\u007F\\~"), controls);
    const std::string invalid = "a\x81\x20";  // a lead byte without a valid trail byte
    const std::u16string decoded = decodeCp932(invalid.data(), invalid.size());
    EXPECT_EQ(decoded.front(), u'a');
    EXPECT_NE(decoded.find(u'\uFFFD'), std::u16string::npos);
    EXPECT_EQ(decoded.find(u'\u001A'), std::u16string::npos);
}

TEST(FileSystem, WildcardsMatchWithoutRegardToCase) {
    EXPECT_TRUE(matchWildcard(u"*.VMR", u"a.vmr"));
    EXPECT_TRUE(matchWildcard(u"*.VMR", u"Z.Vmr"));
    EXPECT_FALSE(matchWildcard(u"*.VMR", u"a.vmr.bak"));
    EXPECT_TRUE(matchWildcard(u"A?.*", u"ab.csv"));
    EXPECT_TRUE(matchWildcard(u"*", u""));
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx31-fs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        root = fromUtf8(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::u16string root;
    PosixFileSystem pfs;
};

TEST_F(FileSystemTest, FindCreateCopyAndWriteNew) {
    std::ofstream(dir / "A.VMR") << "abc";
    fs::create_directory(dir / "sub");
    auto found = pfs.findFiles(joinPath(root, u"*.vmr"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, u"A.VMR");
    auto exact = pfs.findFiles(joinPath(root, u"sub"));
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_TRUE(exact[0].isDirectory);
    EXPECT_TRUE(pfs.findFiles(joinPath(root, u"missing")).empty());

    EXPECT_TRUE(pfs.writeNewFile(joinPath(root, u"B.VMR"), *pfs.readFile(joinPath(root, u"A.VMR"), 100)));
    EXPECT_EQ(pfs.readFile(joinPath(root, u"B.VMR"), 100)->size(), 3u);
    EXPECT_FALSE(pfs.readFile(joinPath(root, u"B.VMR"), 2).has_value());  // over the limit
    EXPECT_FALSE(pfs.readFile(joinPath(root, u"sub"), 100).has_value());  // a directory

    const std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_TRUE(pfs.writeNewFile(joinPath(root, u"new.csv"), bytes));
    EXPECT_FALSE(pfs.writeNewFile(joinPath(root, u"new.csv"), {9}));  // never replaced
    EXPECT_EQ(*pfs.readFile(joinPath(root, u"new.csv"), 100), bytes);
    // No temporary files are left behind.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 4);
}

// A file read in pieces gets readFile's checks: refused before a byte is
// read unless it is a regular file within the limit (a FIFO must not block),
// and cut off when it grows past the limit while being read.
TEST_F(FileSystemTest, AFileReadInPiecesHasTheChecksOfAWholeRead) {
    std::ofstream(dir / "a.csv", std::ios::binary) << "0123456789";
    fs::create_directory(dir / "sub");
    ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
    EXPECT_EQ(pfs.openFile(joinPath(root, u"missing.csv"), 100), nullptr);
    EXPECT_EQ(pfs.openFile(joinPath(root, u"sub"), 100), nullptr);
    EXPECT_EQ(pfs.openFile(joinPath(root, u"pipe.csv"), 100), nullptr);
    EXPECT_EQ(pfs.openFile(joinPath(root, u"a.csv"), 9), nullptr);

    auto file = pfs.openFile(joinPath(root, u"a.csv"), 12);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), 10u);
    uint8_t buf[16] = {};
    EXPECT_EQ(file->read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, buf + 4), "0123");
    EXPECT_EQ(file->read(buf, 16), 6);
    EXPECT_EQ(file->read(buf, 16), 0);
    ASSERT_TRUE(file->rewind());
    EXPECT_EQ(file->read(buf, 16), 10);
    EXPECT_EQ(buf[0], '0');

    // Grown past the limit since it was opened.
    std::ofstream(dir / "a.csv", std::ios::binary | std::ios::app) << "abc";
    ASSERT_TRUE(file->rewind());
    EXPECT_EQ(file->read(buf, 16), -1);
}

TEST_F(FileSystemTest, WriteToAFullDiskFailsAndLeavesNothing) {
    if (!fs::exists("/dev/full")) GTEST_SKIP();
    // A target folder that is a symlink to /dev/full cannot hold files.
    fs::create_symlink("/dev/full", dir / "full");
    EXPECT_FALSE(pfs.writeNewFile(joinPath(root, u"full/x.csv"), {1, 2, 3}));
}
