// SPDX-License-Identifier: Apache-2.0
// The export's annotations read back without EDFlib: the reader agrees with
// EDFlib on what the export writes, and markers written into the export come
// back as the same markers, on the recording's clock, without the export's
// own annotations.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/DataTestSupport.h"
#include "interchange/EdfAnnotationReader.h"
#include "interchange/EdfMarkers.h"
#include "interchange/EdfMeasurement.h"
#include "interchange/EdfReadBack.h"
#include "markers/MarkerStore.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

std::vector<uint8_t> fileBytes(const std::u16string& path) {
    std::ifstream in(toUtf8(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A record from 10:00:00 on 28.02.2024 with a pause, samples without rSO2,
// a restart forward to 10:15 and, at sample 3600 (10:35), a restart 5
// minutes back on the clock: a second file from 10:30 to 10:40.
MeasurementRecord recording() {
    constexpr int32_t backAt = 3600;
    MeasurementRecord r;
    r.initialise();
    r.deviceId = u"0000000012345";
    r.startYear = 24, r.startMonth = 2, r.startDay = 28;
    r.startHour = 10;
    r.sampleCount = 4800;
    r.durationHalfSeconds = 2 * r.sampleCount;
    for (int32_t k = 0; k < r.sampleCount; ++k) {
        const auto i = static_cast<size_t>(k);
        r.sampleTime[i] = k == 0 ? 36000 : k == 1200 ? 36000 + 900 : k == backAt ? 36000 + 1800 : -1;
        const bool pause = k >= 400 && k < 420;
        r.rawRso2[i] = pause ? -1.0f : k % 700 == 5 ? 0.0f : 65.0f + static_cast<float>(k % 13);
        r.rawOxHb[i] = pause ? -1.0f : 0.5f;
        r.rawDxHb[i] = pause ? -1.0f : 0.2f;
        r.rawToHb[i] = pause ? -1.0f : 0.7f;
    }
    return r;
}

std::vector<Marker> someMarkers() {
    return {
        {600, 0, "麻酔導入", false, ""},
        {1201, 600, "人工心肺開始", false, "pump: on"},
        {2400, 120, "アーチファクト", true, "probe\tloose\nagain"},
        {2400, 0, "BAD contact", false, ""},  // a label that MNE would take as a stretch to leave out
        {4560, 40, "輸血", false, ""},        // after the first file's end: in the second
    };
}

class EdfAnnotations : public ::testing::Test {
protected:
    std::vector<std::u16string> write(const MeasurementRecord& r, std::vector<Marker> markers) {
        const auto result =
            writeMeasurementEdf(r, files, fromUtf8(dir.file("m.edf")), EdfSettings{Smoothing{}, markers});
        EXPECT_TRUE(result.ok) << result.error;
        return result.written;
    }
    testing::TempDir dir;
    PosixFileSystem files;
};

TEST_F(EdfAnnotations, TheReaderAgreesWithEdflibOnTheExport) {
    const auto written = write(recording(), someMarkers());
    ASSERT_EQ(written.size(), 2u);
    for (const auto& path : written) {
        SCOPED_TRACE(toUtf8(path));
        const auto bytes = fileBytes(path);
        const EdfAnnotationFile ours = readEdfAnnotations(bytes);
        ASSERT_TRUE(ours.ok()) << ours.error;
        const testing::ReadEdf theirs = testing::readEdf(toUtf8(path));
        ASSERT_TRUE(theirs.ok);
        EXPECT_EQ(ours.year, theirs.hdr.startdate_year);
        EXPECT_EQ(ours.month, theirs.hdr.startdate_month);
        EXPECT_EQ(ours.day, theirs.hdr.startdate_day);
        EXPECT_EQ(ours.hour * 3600 + ours.minute * 60 + ours.second,
                  theirs.hdr.starttime_hour * 3600 + theirs.hdr.starttime_minute * 60 + theirs.hdr.starttime_second);
        ASSERT_EQ(ours.annotations.size(), theirs.annotations.size());
        for (size_t k = 0; k < ours.annotations.size(); ++k) {
            const auto& a = ours.annotations[k];
            EXPECT_EQ((testing::ReadAnnotation{0.5 * static_cast<double>(a.onsetHalfSeconds),
                                               a.durationHalfSeconds < 0 ? -1.0 : 0.5 * a.durationHalfSeconds, a.text}),
                      theirs.annotations[k]);
        }
    }
}

// Export, then import: the same markers, wherever they were written (the
// one after the restart back in time lies in the second file), and none of
// the export's own annotations.
TEST_F(EdfAnnotations, MarkersComeBackFromTheExportOnTheRecordingsClock) {
    const MeasurementRecord r = recording();
    const auto written = write(r, someMarkers());
    ASSERT_EQ(written.size(), 2u);
    std::vector<Marker> back;
    int own = 0;
    for (const auto& path : written) {
        const EdfMarkerRead read = markersFromEdf(fileBytes(path), r);
        ASSERT_TRUE(read.ok()) << read.error;
        back.insert(back.end(), read.markers.begin(), read.markers.end());
        own += read.ownSkipped;
    }
    std::vector<Marker> expected = someMarkers();
    expected[2].note = "probe loose again";                     // a TAL holds no tab or line break
    expected[3].exclude = true, expected[3].label = "contact";  // as MNE reads it
    sortMarkers(expected);
    sortMarkers(back);
    EXPECT_EQ(back, expected);
    EXPECT_GE(own, 4) << "the pause, the samples without rSO2 and both restarts are the export's own";

    // The second file holds the one after the restart back in time.
    const EdfMarkerRead second = markersFromEdf(fileBytes(written[1]), r);
    ASSERT_EQ(second.markers.size(), 1u);
    EXPECT_EQ(second.markers[0].label, "輸血");
}

// Without markers the export is what it was: the same bytes as an export
// that never heard of them.
TEST_F(EdfAnnotations, NoMarkersLeaveTheExportUnchanged) {
    const MeasurementRecord r = recording();
    for (const auto& part : planEdfParts(r, false)) {
        auto withNone = std::vector<EdfPart>{part};
        addMarkerAnnotations(withNone, {});
        EXPECT_EQ(encodeEdfPart(r, withNone[0], "none"), encodeEdfPart(r, part, "none"));
    }
}

}  // namespace
}  // namespace vx31
