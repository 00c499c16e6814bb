// SPDX-License-Identifier: Apache-2.0
// The EDF+ export written through the Windows file system: a continuation
// file where a restart goes back in time, all or nothing when a name is
// taken or a write fails, and headers that say what was written. (The
// values are read back with EDFlib and MNE by the Linux tests, and the
// Windows tool's files are compared with the Linux tool's byte for byte by
// scripts/smoke-windows.)

#include <gtest/gtest.h>

#include <cerrno>

#include "WinTestSupport.h"
#include "data/MeasurementRecord.h"
#include "interchange/EdfMeasurement.h"
#include "platform/win/WinFileSystem.h"

namespace vx31 {
namespace {

using wintest::readFile;
using wintest::TempFolder;
using wintest::writeFile;

// Ten minutes from 10:00:00, then a restart stamped 10:05:00 (the clock set
// back) for another ten: two files.
void fillWithARestartBack(MeasurementRecord& r) {
    r.initialise();
    r.deviceId = u"0000000012345";
    r.startYear = 24, r.startMonth = 2, r.startDay = 28, r.startHour = 10;
    const int32_t n = 2400;
    r.sampleCount = n;
    r.durationHalfSeconds = n;
    for (int32_t k = 0; k < n; ++k) {
        const auto i = static_cast<size_t>(k);
        r.sampleTime[i] = k == 0 ? 10 * 3600 : k == n / 2 ? 10 * 3600 + 300 : -1;
        r.rawRso2[i] = 70.0f + static_cast<float>(k % 7);
        r.rawOxHb[i] = 0.5f, r.rawDxHb[i] = 0.25f, r.rawToHb[i] = 0.75f;
    }
}

// A header field: EDF's fixed-width ASCII, its padding removed.
std::string field(const std::string& file, size_t at, size_t width) {
    std::string f = file.substr(at, width);
    while (!f.empty() && f.back() == ' ') f.pop_back();
    return f;
}

class CountingFiles : public WinFileSystem {
public:
    int failAtWrite = 0;  // this write (from 1) fails with a full medium
    FileWriteResult writeNewFileDetailed(std::u16string_view path, const std::vector<uint8_t>& bytes) override {
        if (++writes_ == failAtWrite) return {ENOSPC, "No space left on device"};
        return WinFileSystem::writeNewFileDetailed(path, bytes);
    }

private:
    int writes_ = 0;
};

TEST(WinEdfExport, ARestartBackInTimeContinuesInASecondFileDatedByItsOwnStart) {
    TempFolder dir;
    MeasurementRecord record;
    fillWithARestartBack(record);
    WinFileSystem files;
    const EdfWriteResult r = writeMeasurementEdf(record, files, dir.u16(L"out.edf"), {});
    ASSERT_TRUE(r.ok) << r.error << r.cause.reason;
    EXPECT_EQ(dir.names(), (std::vector<std::wstring>{L"out-2.edf", L"out.edf"}));
    const std::string first = readFile(dir / L"out.edf"), second = readFile(dir / L"out-2.edf");
    EXPECT_EQ(field(first, 0, 8), "0");
    EXPECT_EQ(field(first, 168, 8), "28.02.24");
    EXPECT_EQ(field(first, 176, 8), "10.00.00");
    EXPECT_EQ(field(second, 176, 8), "10.05.00");
    EXPECT_EQ(field(first, 192, 5), "EDF+C");
    EXPECT_EQ(field(first, 236, 8), "60") << "ten minutes in records of ten seconds";
    const size_t headerBytes = std::stoul(field(first, 184, 8));
    const size_t records = std::stoul(field(first, 236, 8));
    EXPECT_EQ(field(first, 252, 4), "5") << "four signals and the annotations";
    EXPECT_EQ(headerBytes, 256u * 6);
    EXPECT_EQ((first.size() - headerBytes) % records, 0u) << "whole data records only";
}

TEST(WinEdfExport, ATakenNameOrAFailedWriteLeavesNoFileOfTheExport) {
    TempFolder dir;
    MeasurementRecord record;
    fillWithARestartBack(record);
    writeFile(dir / L"busy-2.edf", "mine");
    WinFileSystem files;
    EdfWriteResult r = writeMeasurementEdf(record, files, dir.u16(L"busy.edf"), {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.cause.error, EEXIST);
    EXPECT_EQ(readFile(dir / L"busy-2.edf"), "mine");

    CountingFiles failing;
    failing.failAtWrite = 2;
    r = writeMeasurementEdf(record, failing, dir.u16(L"half.edf"), {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.cause.error, ENOSPC);
    EXPECT_EQ(dir.names(), std::vector<std::wstring>{L"busy-2.edf"}) << "the first file is taken back";
}

}  // namespace
}  // namespace vx31
