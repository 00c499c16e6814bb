// SPDX-License-Identifier: Apache-2.0
#pragma once
// A measurement whose clock goes back at sample 4, so that its EDF+ export
// needs a continuation file, written as the viewer's CSV for the tool tests.

#include <gtest/gtest.h>

#include <string>

#include "data/CsvMeasurement.h"
#include "data/DataTestSupport.h"
#include "data/MeasurementRecord.h"
#include "platform/PosixFileSystem.h"

namespace vx31::testing {

inline void writeBackwardsCsv(const TempDir& dir, const std::string& name) {
    MeasurementRecord rec;
    rec.initialise();
    rec.deviceId = u"0000000000007";
    rec.startYear = 25, rec.startMonth = 1, rec.startDay = 2, rec.startHour = 10;
    rec.endHour = 11;
    rec.durationHalfSeconds = 7200;
    rec.sampleCount = 8;
    for (size_t k = 0; k < 8; ++k) {
        rec.sampleTime[k] = k == 0 ? 36000 : k == 4 ? 36001 : -1;
        rec.rawRso2[k] = 60, rec.rawOxHb[k] = 0.5f, rec.rawDxHb[k] = 0.25f, rec.rawToHb[k] = 0.75f;
    }
    PosixFileSystem files;
    ASSERT_TRUE(writeMeasurementCsv(rec, files, dir.u16(name), false, 1));
}

}  // namespace vx31::testing
