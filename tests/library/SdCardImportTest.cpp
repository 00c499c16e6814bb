// SPDX-License-Identifier: Apache-2.0
// The SD card import against card folders made by the test.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/BinaryMeasurement.h"
#include "data/MeasurementRecord.h"
#include "library/SdCardImport.h"
#include "platform/RemovableVolumes.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

// A binary measurement with a start stamp, a device ID and some records.
std::vector<uint8_t> card(uint8_t day, uint8_t minute, const std::string& id = "0000000012345", int records = 8) {
    // These 15 bytes hold the magic, then the stamp from year to second at offsets 4 to 9, with
    // two decimal digits in each byte: 0x12 is 2012 and 0x30 is second 30. The 13 digits of the ID
    // follow at offsets 15 to 27, so a file needs 28 bytes to hold the whole ID.
    std::vector<uint8_t> b = {
        'P', 'Z', '4', '8', 0x12, 0x03, day, 0x10, minute, 0x30, 0x11, 0x00, 0x00, static_cast<uint8_t>(records), 0};
    for (char c : id) b.push_back(static_cast<uint8_t>(c));
    // The header is filled with zeros to 32 bytes; with 16 bytes for each record, the default of 8
    // records makes a file of 160 bytes.
    b.resize(32, 0);
    for (int r = 0; r < records; ++r) {
        uint8_t rec[16] = {0xFF, 0xFF, 0xFF, 0x01, static_cast<uint8_t>(r), 1, 2, 3};
        // The first record repeats the start time with the second first: minute 0x00 gives 30 00
        // 10, which is 10:00:30 as in the header.
        if (r == 0) rec[0] = 0x30, rec[1] = minute, rec[2] = 0x10, rec[3] = 0;
        b.insert(b.end(), rec, rec + 16);
    }
    return b;
}

std::vector<uint8_t> readAll(const fs::path& p) {
    // A file that cannot be opened gives an empty vector, so a comparison with a card's bytes
    // fails without an exception.
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    // A missing folder gives the same empty result as an empty one, so a test that cares about the
    // difference must ask for the folder itself.
    if (!fs::exists(dir)) return names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SdCardImportTest : public ::testing::Test {
protected:
    SdCardImportTest() {
        std::string pattern = (fs::temp_directory_path() / "vx31-sd-XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters, so it needs the string's own
        // writable buffer.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        root = pattern;
        fs::create_directories(root / "work/NIRS_VX31/Data");
        // E and F are ordinary folders that play the part of two card drives.
        fs::create_directories(root / "E");
        fs::create_directories(root / "F");
        workingDirectory = fromUtf8((root / "work").string());
        record.initialise();
        // A marker value: it stays 7 as long as an import leaves the record alone, and becomes 0
        // when the measurement is cleared.
        record.sampleCount = 7;
    }
    ~SdCardImportTest() override {
        std::error_code ec;
        // The error code form does not throw on a failed removal, which matters inside a
        // destructor.
        fs::remove_all(root, ec);
    }

    void put(const std::string& drive, const std::string& name, const std::vector<uint8_t>& bytes) {
        // The temporary stream is closed at the end of the statement, so the whole file is on disk
        // before an import reads it.
        std::ofstream(root / drive / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::u16string drive(const std::string& d) const { return fromUtf8((root / d).string()); }
    fs::path deviceFolder(const std::string& id = "0000000012345") const { return root / "work/NIRS_VX31/Data" / id; }

    // The two empty cases differ: no value means that the drives could not be determined, while an
    // empty vector means that there are none.
    SdImportResult run(std::optional<std::vector<std::u16string>> roots) {
        FixedRemovableVolumes volumes(std::move(roots));
        ListContext ctx{list, record, services, workingDirectory, {{}, [this] { ++redraws; }}};
        return importFromSdCard(ctx, volumes, u".VMR");
    }
    SdImportResult runEF() { return run(std::vector<std::u16string>{drive("E"), drive("F")}); }

    std::vector<std::u16string> labels() const {
        std::vector<std::u16string> out;
        for (const auto& e : list.entries()) out.push_back(e.label);
        return out;
    }

    fs::path root;
    std::u16string workingDirectory;
    ScriptedServices services;
    MeasurementList list;
    MeasurementRecord record;
    int redraws = 0;
};

TEST_F(SdCardImportTest, ListsEveryDrivesFilesInPathOrderAndArchivesThem) {
    // The files are made in an order other than the expected one, so the list order has to come
    // from sorting the paths: drive E before F, then A before Z.
    put("F", "B.VMR", card(0x05, 0x00));
    put("E", "Z.VMR", card(0x06, 0x00));
    put("E", "A.VMR", card(0x07, 0x00));
    list.SetSource(ListSource::OpenedFiles);
    list.Append(u"old", u"/old.vmr", u"/old.vmr");

    const auto r = runEF();

    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(list.Source(), ListSource::SdCard);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.EntryAt(0).path, joinPath(drive("E"), u"A.VMR"));
    EXPECT_EQ(list.EntryAt(1).path, joinPath(drive("E"), u"Z.VMR"));
    EXPECT_EQ(list.EntryAt(2).path, joinPath(drive("F"), u"B.VMR"));
    EXPECT_EQ(labels(), (std::vector<std::u16string>{u"A.VMR", u"Z.VMR", u"B.VMR"}));
    EXPECT_EQ(list.EntryAt(0).line, u"A.VMR            2012年03月07日 10:00:30");
    EXPECT_EQ(list.SelectedIndex(), -1);
    EXPECT_EQ(record.sampleCount, 7);  // the import loads nothing
    EXPECT_EQ(redraws, 0);

    // All three carry the default ID, so files from both drives end up in one device folder.
    EXPECT_EQ(namesIn(deviceFolder()), (std::vector<std::string>{"A.VMR", "B.VMR", "Z.VMR"}));
    EXPECT_EQ(readAll(deviceFolder() / "A.VMR"), card(0x07, 0x00));
    EXPECT_EQ(r.copies.size(), 3u);
    EXPECT_GT(services.busyCount, 0);
    // The busy state was entered at least once, and a depth of 0 shows that each start was matched
    // by an end.
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(SdCardImportTest, OnlyExactUpperOrLowerExtensionsAreListed) {
    put("E", "Z.vmr", card(0x05, 0x00));
    // Archived although it is not listed: Z.vmr makes E a drive with measurements, and the
    // archiving also takes the mixed-case extension.
    put("E", "Y.Vmr", card(0x06, 0x00));
    put("F", "X.Vmr", card(0x07, 0x00));  // F counts nothing, so it is not archived either

    const auto r = runEF();

    EXPECT_EQ(r.measurementFiles, 1);
    EXPECT_EQ(labels(), (std::vector<std::u16string>{u"Z.vmr"}));
    EXPECT_EQ(namesIn(deviceFolder()), (std::vector<std::string>{"Y.Vmr", "Z.vmr"}));
}

TEST_F(SdCardImportTest, WrongMagicIsCountedButNeitherArchivedNorListed) {
    // At 64 bytes the file is long enough for a full header, so it fails on the magic and not on
    // its length.
    put("E", "BAD.VMR", std::vector<uint8_t>(64, 'x'));
    list.SetSource(ListSource::SdCard);
    list.Append(u"old", u"/E/old.VMR", u"old.VMR");

    runEF();

    // The file was counted, so there is no message about missing data, yet the old entries are
    // gone and nothing takes their place.
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Source(), ListSource::SdCard);
    EXPECT_TRUE(namesIn(root / "work/NIRS_VX31/Data").empty());
}

TEST_F(SdCardImportTest, HeadersCutShortAreListedButArchivedOnlyWithTheWholeId) {
    auto whole = card(0x07, 0x00);
    // 27 bytes are the 15 before the ID and 12 of its 13 digits. The stamp is complete, so the
    // line is too, but there is no full ID to name a folder.
    put("E", "A.VMR", std::vector<uint8_t>(whole.begin(), whole.begin() + 27));  // ID one digit short
    put("E", "B.VMR", std::vector<uint8_t>(whole.begin(), whole.begin() + 5));   // magic and year only
    whole[9] = 0x00;  // second 0: what a stamp cut before its last byte would read as
    put("E", "C.VMR", std::vector<uint8_t>(whole.begin(), whole.begin() + 28));  // the whole ID, no records
    // An archived file cut inside its stamp does not count as a copy of C.
    fs::create_directories(deviceFolder());
    // Nine bytes end just before the second at offset 9. If the missing byte were read as 0, this
    // file would have the stamp of C, 10:00:00 on 7 March, and C would be skipped as already
    // archived.
    std::ofstream(deviceFolder() / "OLD.VMR", std::ios::binary).write(reinterpret_cast<const char*>(whole.data()), 9);

    const auto r = runEF();

    EXPECT_TRUE(services.messages.empty());
    std::vector<std::u16string> lines;
    for (const auto& e : list.entries()) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"A.VMR            2012年03月07日 10:00:30",
                                                  u"B.VMR            2012年00月00日 00:00:00",
                                                  u"C.VMR            2012年03月07日 10:00:00"}));
    ASSERT_EQ(r.copies.size(), 1u);
    EXPECT_EQ(namesIn(deviceFolder()), (std::vector<std::string>{"C.VMR", "OLD.VMR"}));
}

TEST_F(SdCardImportTest, ImportingTwiceCopiesEachFileOnce) {
    put("E", "A.VMR", card(0x07, 0x00));
    put("E", "A-again.VMR", card(0x07, 0x00));  // same recording under another name
    // Duplicates are found by what the files hold, not by name, even within one import. The test
    // checks how many files are archived and leaves open which of the two names is kept.
    EXPECT_EQ(runEF().copies.size(), 1u);
    const auto second = runEF();
    EXPECT_TRUE(second.copies.empty());
    EXPECT_EQ(namesIn(deviceFolder()).size(), 1u);
    // Leaving out a copy does not leave out the entry: both card files stay in the list.
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(SdCardImportTest, DeviceFolderComesFromTheHeaderWithNonDigitsAsZero) {
    // The ID is split into two literals because a hex escape takes in all hex digits after it:
    // "\x013" would be one character. The 13 characters are 12AB5678901, the byte 1 and the digit
    // 3; A, B and the byte 1 become 0, which gives 1200567890103.
    put("E", "A.VMR",
        card(0x07, 0x00,
             "12AB5678901\x01"
             "3"));
    runEF();
    EXPECT_EQ(namesIn(deviceFolder("1200567890103")), (std::vector<std::string>{"A.VMR"}));
}

TEST_F(SdCardImportTest, FileIsListedWhenTheDeviceFolderCannotBeMade) {
    fs::remove_all(root / "work/NIRS_VX31");  // the data folder itself is gone
    put("E", "A.VMR", card(0x07, 0x00));
    // The import does not create the missing data folder again, so there is no copy, while the
    // line still comes from the file on the card.
    const auto r = runEF();
    EXPECT_TRUE(r.copies.empty());
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(SdCardImportTest, NoRemovableDriveShowsBothMessagesAndEmptiesAnSdList) {
    list.SetSource(ListSource::SdCard);
    list.Append(u"old", u"/E/old.VMR", u"old.VMR");

    // An empty vector reports that no drive is present, so the request for a card comes first and
    // the message about missing data second.
    run(std::vector<std::u16string>{});

    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[0].text, u"SDカードを挿入して下さい。");
    EXPECT_EQ(services.messages[1].text, u"測定データはありません。");
    EXPECT_EQ(services.messages[0].caption, std::nullopt);  // the application's name
    EXPECT_EQ(services.messages[1].type, MessageBoxType::Ok);
    EXPECT_EQ(list.Count(), 0);
    // The list came from a card, so emptying it also clears the measurement, and the graph is
    // redrawn once.
    EXPECT_EQ(record.sampleCount, 0);
    EXPECT_EQ(redraws, 1);
}

TEST_F(SdCardImportTest, EmptyCardLeavesAListOfOpenedFilesAlone) {
    list.SetSource(ListSource::OpenedFiles);
    list.Append(u"old", u"/old.vmr", u"/old.vmr");

    // Both drives exist but hold no files, so the request to insert a card is left out. The
    // entries, the record and the graph stay as they were because the list did not come from a
    // card.
    runEF();

    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"測定データはありません。");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(record.sampleCount, 7);
    EXPECT_EQ(redraws, 0);
}

TEST_F(SdCardImportTest, UnknownSystemVolumeDoesNothing) {
    put("E", "A.VMR", card(0x07, 0x00));
    // The file on E would be imported if the drives were known; without them the import stops
    // before it touches the list, the messages or the folders.
    const auto r = run(std::nullopt);
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(list.Source(), ListSource::None);
    EXPECT_FALSE(fs::exists(deviceFolder()));
}

TEST_F(SdCardImportTest, ANameTakenByAnotherMeasurementIsNeverOverwritten) {
    fs::create_directories(deviceFolder());
    const auto earlier = card(0x01, 0x00);
    // Written straight into the device folder with another start day, so the name is taken by a
    // different recording.
    std::ofstream(deviceFolder() / "A.VMR", std::ios::binary)
        .write(reinterpret_cast<const char*>(earlier.data()), static_cast<std::streamsize>(earlier.size()));
    put("E", "A.VMR", card(0x07, 0x00));

    runEF();
    fs::remove(root / "E/A.VMR");
    put("E", "A.VMR", card(0x08, 0x00));  // a third measurement under the same name
    // A.VMR and A~2.VMR are both taken by now, so the third recording goes to the next free
    // number, A~3.VMR.
    runEF();

    EXPECT_EQ(readAll(deviceFolder() / "A.VMR"), earlier);
    EXPECT_EQ(readAll(deviceFolder() / "A~2.VMR"), card(0x07, 0x00));
    EXPECT_EQ(readAll(deviceFolder() / "A~3.VMR"), card(0x08, 0x00));
}

TEST_F(SdCardImportTest, AFailedCopyIsIgnoredAndTheFileStillListed) {
    put("E", "A.VMR", card(0x07, 0x00));
    // The failure is on the writing side alone; reading the header for the list still works.
    services.failWrites = true;
    runEF();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(namesIn(deviceFolder()).empty());
    EXPECT_TRUE(services.messages.empty());
}

// The card is "pulled" half-way: writes beyond half of the file fail, as
// they do when the source vanishes or the disk fills. Nothing may be left in
// the device folder that a later import would take for an archived copy.
TEST_F(SdCardImportTest, ACopyInterruptedHalfWayLeavesNoFile) {
    const auto bytes = card(0x07, 0x00, "0000000012345", 400);  // 6432 bytes
    // Written before the limit is set, since the limit would cut this file as well.
    put("E", "A.VMR", bytes);
    fs::create_directories(deviceFolder());

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // becomes an ordinary write error that the import has to handle.
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit half = saved;
    // The limit is 3216 of 6432 bytes. Just the soft limit is lowered: the hard one stays, so the
    // process may raise it again afterwards.
    half.rlim_cur = bytes.size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &half), 0);
    // The limit holds for the whole process, so the result is kept and checked after the limit and
    // the signal handling are restored.
    const auto interrupted = runEF();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_TRUE(interrupted.copies.empty());
    EXPECT_TRUE(namesIn(deviceFolder()).empty());  // no partial file, no temporary left over
    EXPECT_EQ(list.Count(), 1);

    // With the limit gone the copy succeeds under the plain name A.VMR, so the failed attempt
    // neither took the name nor passed for an archived copy.
    const auto again = runEF();
    EXPECT_EQ(again.copies.size(), 1u);
    EXPECT_EQ(readAll(deviceFolder() / "A.VMR"), bytes);
}

// A card formatted with a Unix filesystem can hold a named pipe: opening it
// for reading would wait for a writer forever. It is neither archived nor
// listed, and the import finishes.
TEST_F(SdCardImportTest, ANamedPipeOnTheCardDoesNotHangTheImport) {
    put("E", "A.VMR", card(0x07, 0x00));
    ASSERT_EQ(::mkfifo((root / "E/PIPE.VMR").c_str(), 0666), 0);
    runEF();
    EXPECT_EQ(labels(), (std::vector<std::u16string>{u"A.VMR"}));
    EXPECT_EQ(namesIn(deviceFolder()), (std::vector<std::string>{"A.VMR"}));
}

// Links on the card are not followed (neither archived nor listed, even when
// they point at a measurement), and a file the reader would refuse as too
// large is neither copied nor listed.
TEST_F(SdCardImportTest, LinksAndOversizedFilesOnTheCardAreSkipped) {
    put("E", "A.VMR", card(0x07, 0x00));
    put("F", "OUTSIDE.VMR", card(0x08, 0x00));
    fs::create_symlink(root / "F/OUTSIDE.VMR", root / "E/LINK.VMR");
    // The header is valid, so the size is the one reason left to skip this file.
    auto big = card(0x09, 0x00);
    put("E", "BIG.VMR", big);
    fs::resize_file(root / "E/BIG.VMR", kMaxBinaryFileBytes + 1);  // sparse: nothing is really written

    // Just E is imported: OUTSIDE.VMR could get into the list or the archive by way of the link
    // alone.
    const auto r = run(std::vector<std::u16string>{drive("E")});
    EXPECT_EQ(r.measurementFiles, 1);
    EXPECT_EQ(labels(), (std::vector<std::u16string>{u"A.VMR"}));
    EXPECT_EQ(namesIn(deviceFolder()), (std::vector<std::string>{"A.VMR"}));

    // A card of nothing but those has no measurement data.
    fs::remove(root / "E/A.VMR");
    run(std::vector<std::u16string>{drive("E")});
    // The link and the large file are still on E. One message in total also shows that the first
    // import gave none.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, sourceWords(MessageId::NoMeasurementData));
}

// A name that is not valid UTF-8 (possible on a Linux file system) is listed,
// loads, and is archived under the very same bytes.
TEST_F(SdCardImportTest, ANameThatIsNotUtf8IsTheSameFileThroughListLoadAndArchive) {
    // 0xE9 starts a three-byte UTF-8 sequence that "S" cannot continue, and 0xFF never occurs in
    // UTF-8, so the name is invalid in two ways.
    const std::string name = "M\xE9S\xFF.VMR";
    put("E", name, card(0x07, 0x00));
    run(std::vector<std::u16string>{drive("E")});
    ASSERT_EQ(list.Count(), 1);
    // Converting the path back gives the original bytes; a replacement character in their place
    // would name a file that does not exist.
    EXPECT_EQ(toUtf8(list.EntryAt(0).path), (root / "E").string() + "/" + name);
    EXPECT_EQ(list.EntryAt(0).label, pathFromNative(name));
    EXPECT_EQ(namesIn(deviceFolder()), (std::vector<std::string>{name}));
    EXPECT_EQ(readAll(deviceFolder() / name), card(0x07, 0x00));

    // A record of its own starts without the fixture's marker value, so the 8 samples are the 8
    // records that the card holds by default.
    MeasurementRecord loaded;
    loaded.initialise();
    EXPECT_TRUE(readBinaryMeasurement(loaded, services, list.EntryAt(0).path).ok());
    EXPECT_EQ(loaded.sampleCount, 8);
}

TEST(SdCardCandidates, SortByUnitsOverTheShorterLength) {
    // Capitals sort before small letters by their code, and U+3042 comes last. "/m/a.VMR" and
    // "/m/a.VMR.VMR" are equal over the shorter length, so they keep the order in which they were
    // given.
    std::vector<std::u16string> paths = {u"/m/b.VMR", u"/m/a.VMR.VMR", u"/m/B.VMR", u"/m/a.VMR", u"/m/\u3042.VMR"};
    sortCardCandidates(paths);
    EXPECT_EQ(paths,
              (std::vector<std::u16string>{u"/m/B.VMR", u"/m/a.VMR.VMR", u"/m/a.VMR", u"/m/b.VMR", u"/m/\u3042.VMR"}));
}

TEST(SdCardCandidates, NameTest) {
    EXPECT_TRUE(isCardMeasurementName(u"A.VMR", u".VMR"));
    EXPECT_TRUE(isCardMeasurementName(u"a.vmr", u".VMR"));
    // The extension has to be all capitals or all small letters; a mixture does not count.
    EXPECT_FALSE(isCardMeasurementName(u"a.Vmr", u".VMR"));
    EXPECT_FALSE(isCardMeasurementName(u"VMR", u".VMR"));
    // A name that is nothing but the extension counts, while "VMR" without the dot is too short to
    // hold it.
    EXPECT_TRUE(isCardMeasurementName(u".VMR", u".VMR"));
}

}  // namespace
}  // namespace vx31
