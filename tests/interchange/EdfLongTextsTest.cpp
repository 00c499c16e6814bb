// SPDX-License-Identifier: Apache-2.0
// Marker texts and counts the export must carry without growing with them:
// the annotation signal was as wide as the fullest data record in every
// record, so one label of 15 MB in an hour's recording asked for 5.4 GB
// and the tool aborted with std::bad_alloc. A long text is cut to what
// EDFlib reads (512 bytes, ending in "…"), and many annotations at one
// moment are packed over the records instead of widening all of them.
// EDFlib and MNE-Python read the result.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/DataTestSupport.h"
#include "interchange/EdfAnnotationReader.h"
#include "interchange/EdfMarkers.h"
#include "interchange/EdfMeasurement.h"
#include "interchange/EdfReadBack.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

// One hour without a pause from 08:00:00: 360 data records.
MeasurementRecord anHour() {
    MeasurementRecord r;
    r.initialise();
    r.deviceId = u"0000000012345";
    r.startYear = 24, r.startMonth = 2, r.startDay = 28, r.startHour = 8;
    r.sampleCount = 7200;
    r.durationHalfSeconds = 2 * r.sampleCount;
    for (size_t k = 0; k < 7200; ++k) {
        r.sampleTime[k] = k == 0 ? 8 * 3600 : -1;
        r.rawRso2[k] = 65.0f, r.rawOxHb[k] = 0.5f, r.rawDxHb[k] = 0.2f, r.rawToHb[k] = 0.7f;
    }
    return r;
}

// Every annotation as MNE-Python reads it: "onset<TAB>bytes of the text".
std::string mneAnnotations(const std::string& edf) {
    if (std::system("/usr/bin/python3 -c 'import mne' >/dev/null 2>&1") != 0) return "no MNE";
    const std::string script =
        "import sys, mne\n"
        "raw = mne.io.read_raw_edf(sys.argv[1], verbose='error')\n"
        "for a in raw.annotations: print('%g\\t%d' % (a['onset'], len(a['description'].encode())))\n";
    const std::string out = edf + ".mne", program = edf + ".py";
    std::ofstream(program) << script;
    const std::string cmd = "/usr/bin/python3 '" + program + "' '" + edf + "' >'" + out + "'";
    if (std::system(cmd.c_str()) != 0) return "MNE failed";
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class EdfLongTexts : public ::testing::Test {
protected:
    EdfWriteResult write(const std::string& name, std::vector<Marker> markers) {
        return writeMeasurementEdf(hour, files, fromUtf8(dir.file(name)), EdfSettings{Smoothing{}, std::move(markers)});
    }
    testing::TempDir dir;
    PosixFileSystem files;
    MeasurementRecord hour = anHour();
    // The signals alone: 360 records of 4 × 20 samples of 2 bytes.
    const uintmax_t signalBytes = 256 * 6 + 360 * 160;
};

TEST_F(EdfLongTexts, ALabelOfFifteenMegabytesIsCutAndTheFileStaysSmall) {
    std::string label = "術中メモ ";
    while (label.size() < (15u << 20)) label += "長い記録の続き、";
    const auto result = write("long.edf", {{1200, 0, label, false, ""}, {2400, 20, "short", false, "note"}});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.cutTexts, 1);
    EXPECT_LT(fs::file_size(dir.file("long.edf")), signalBytes + 360 * 1024);

    const auto edf = testing::readEdf(dir.file("long.edf"));
    ASSERT_TRUE(edf.ok);
    std::vector<std::string> texts;
    for (const auto& a : edf.annotations) texts.push_back(a.text);
    ASSERT_EQ(texts.size(), 2u);
    // Cut at a whole character and marked, within what EDFlib keeps.
    EXPECT_LE(texts[0].size(), kEdfMaxTextBytes);
    EXPECT_EQ(texts[0].rfind("術中メモ 長い記録の続き、", 0), 0u);
    EXPECT_EQ(texts[0].substr(texts[0].size() - 3), "\u2026");
    EXPECT_EQ(toUtf8(fromUtf8(texts[0])), texts[0]) << "valid UTF-8";
    EXPECT_EQ(texts[1], "short: note");
    const std::string mne = mneAnnotations(dir.file("long.edf"));
    if (mne != "no MNE") EXPECT_EQ(mne, "600\t" + std::to_string(texts[0].size()) + "\n1200\t11\n");
}

// Three thousand markers in the last second: by onset, each of the 360
// records would carry the last one's 90 KB (32 MB); packed, the file holds
// them once, in onset order, each at its own onset.
TEST_F(EdfLongTexts, ManyMarkersAtOneMomentArePackedOverTheRecords) {
    std::vector<Marker> many;
    for (int k = 0; k < 3000; ++k) many.push_back({7199, 0, "event " + std::to_string(k), false, ""});
    many.push_back({10, 0, "early", false, ""});
    const auto result = write("many.edf", many);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_LT(fs::file_size(dir.file("many.edf")), signalBytes + 3000 * 64 + 360 * 256);

    const auto edf = testing::readEdf(dir.file("many.edf"));
    ASSERT_TRUE(edf.ok);
    ASSERT_EQ(edf.annotations.size(), 3001u);
    EXPECT_EQ(edf.annotations[0], (testing::ReadAnnotation{5.0, -1.0, "early"}));
    for (int k = 0; k < 3000; ++k)
        EXPECT_EQ(edf.annotations[static_cast<size_t>(k) + 1],
                  (testing::ReadAnnotation{3599.5, -1.0, "event " + std::to_string(k)}));
    // The reader of the import agrees, and every record keeps its time.
    std::ifstream in(dir.file("many.edf"), std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    const EdfAnnotationFile ours = readEdfAnnotations(bytes);
    ASSERT_TRUE(ours.ok()) << ours.error;
    EXPECT_EQ(ours.annotations.size(), 3001u);
    const std::string mne = mneAnnotations(dir.file("many.edf"));
    if (mne != "no MNE") {
        EXPECT_EQ(std::count(mne.begin(), mne.end(), '\n'), 3001);
        EXPECT_EQ(mne.rfind("5\t5\n", 0), 0u) << mne.substr(0, 40);
    }
}

}  // namespace
}  // namespace vx31
