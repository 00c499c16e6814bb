// SPDX-License-Identifier: Apache-2.0
// What a file gives through the list, good or bad: its line when opened (or
// none), the messages of loading it, in order, whether it loaded and which
// device folder the load left behind. One table over the files a user can
// meet, so that the readers' reports keep their words and their order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ListTestFiles.h"
#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/MeasurementRecord.h"
#include "library/ListCommands.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

// Puts a table of good and bad files through two independent steps and compares what each step
// leaves behind. SetUp writes the files into a directory of its own; for each row the test first
// opens the file into a fresh list to get its line, then loads it through a second, hand-made list
// entry. The messages gathered by the scripted services, the result of the load and the folders
// below Data are checked against the row. The measurement record is shared by the rows, so its
// sample count is reset before each load.
struct Outcome {
    const char* name;
    std::u16string line;  // empty: not listed
    std::vector<std::u16string> messages;
    bool loaded;
    std::vector<std::string> folders;  // below NIRS_VX31/Data afterwards
};

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Each character becomes a zero byte followed by itself, so 'A' gives 00 41 after the mark FE FF.
// That is correct UTF-16 for ASCII text alone.
std::vector<uint8_t> utf16BigEndian() {
    std::vector<uint8_t> b = {0xFE, 0xFF};
    for (const char c : test::csvFile()) b.insert(b.end(), {0, static_cast<uint8_t>(c)});
    return b;
}

class LoadOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("vx31-outcome-" + std::to_string(::getpid()));
        fs::create_directories(dir / "NIRS_VX31" / "Data");
        record.initialise();
        const auto good = test::binaryFile(0x12, 3, 4, 0x10, 0x10, 0x30);
        test::writeBytes(dir / "good.vmr", good);
        // The length is passed because the literal holds a zero byte: without it the string would
        // end after "PZ4".
        test::writeBytes(dir / "magic.vmr", bytesOf(std::string("PZ4\0\x12\x03", 6)));
        // The magic, year and month without a day: the missing fields read as zeros in both the
        // line and the device folder, and the load still succeeds.
        test::writeBytes(dir / "short.vmr", bytesOf("PZ48\x12\x03"));
        test::writeBytes(dir / "empty.vmr", {});
        fs::create_directory(dir / "folder.vmr");
        // The header stays valid, so the file gets a normal line; its size, one byte over the
        // limit, makes the load refuse it without a format message.
        test::writeBytes(dir / "huge.vmr", good);
        fs::resize_file(dir / "huge.vmr", kMaxBinaryFileBytes + 1);  // sparse
        test::writeText(dir / "good.csv", test::csvFile());
        // A binary measurement under a CSV name is still listed, with the placeholder date
        // 2000年00月00日.
        test::writeBytes(dir / "magic.csv", good);
        test::writeBytes(dir / "be.csv", utf16BigEndian());
        test::writeBytes(dir / "empty.csv", {});
        fs::create_directory(dir / "folder.csv");
        test::writeText(dir / "huge.csv", test::csvFile());
        fs::resize_file(dir / "huge.csv", kMaxCsvFileBytes + 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::u16string path(const std::string& name) const { return fromUtf8((dir / name).string()); }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::vector<std::string> folders() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir / "NIRS_VX31" / "Data")) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    MeasurementRecord record;
};

TEST_F(LoadOutcomeTest, EachFileGivesItsLineMessagesAndFolder) {
    const std::u16string cannot = u"データを読み込みできません。", format = u"フォーマットが異なります。";
    const std::vector<Outcome> table = {
        {"good.vmr", u"good.vmr         2012年03月04日 10:10:30", {}, true, {"0000000000005"}},
        {"magic.vmr", u"", {format, cannot}, false, {}},
        {"short.vmr", u"short.vmr        2012年03月00日 00:00:00", {}, true, {"0000000000000"}},
        {"empty.vmr", u"", {format, cannot}, false, {}},
        {"folder.vmr", u"", {cannot}, false, {}},
        {"missing.vmr", u"", {cannot}, false, {}},
        {"huge.vmr", u"huge.vmr         2012年03月04日 10:10:30", {cannot}, false, {}},
        {"good.csv", u"good.csv         2012年03月04日 10:20:30", {}, true, {}},
        {"magic.csv", u"magic.csv        2000年00月00日 00:00:00", {format, cannot}, false, {}},
        {"be.csv", u"", {cannot}, false, {}},
        {"empty.csv", u"empty.csv        2000年00月00日 00:00:00", {format, cannot}, false, {}},
        {"folder.csv", u"", {cannot}, false, {}},
        {"huge.csv", u"huge.csv         2012年03月04日 10:20:30", {cannot}, false, {}},
    };
    for (const Outcome& c : table) {
        SCOPED_TRACE(c.name);
        // Emptied for each row; otherwise the folder left by good.vmr would show up in the rows
        // after it.
        fs::remove_all(dir / "NIRS_VX31" / "Data");
        fs::create_directories(dir / "NIRS_VX31" / "Data");
        ScriptedServices services;
        MeasurementList opened;
        addOpenedFiles(opened, services, {path(c.name)});
        // A list without exactly one entry counts as an empty line, which is how the table writes
        // a file that was not listed.
        EXPECT_EQ(opened.Count() == 1 ? opened.EntryAt(0).line : u"", c.line);
        EXPECT_TRUE(services.messages.empty());

        // The entry is made by hand so that files the first step refuses, such as missing.vmr,
        // still reach the loader.
        MeasurementList list;
        list.SetSource(ListSource::OpenedFiles);
        list.Append(u"x", path(c.name), path(c.name));
        GraphHooks hooks;
        ListContext ctx{list, record, services, fromUtf8(dir.string()), hooks};
        record.sampleCount = 0;
        EXPECT_EQ(LoadListEntry(ctx, 0), c.loaded);
        std::vector<std::u16string> texts;
        for (const auto& m : services.messages) {
            texts.push_back(m.text);
            EXPECT_FALSE(m.caption.has_value());
        }
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(folders(), c.folders);
    }
}

}  // namespace
