// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the export tests share: a real temporary folder, a listed and loaded
// measurement of 60 samples (30 s from 2012-03-04 10:20:30) whose raw and
// smoothed values differ in every channel, and scripted dialogs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/MeasurementRecord.h"
#include "library/MeasurementList.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31::testing {

class ExportFixture : public ::testing::Test {
protected:
    ExportFixture() {
        record.initialise();
        record.deviceId = u"0000000012345";
        record.startYear = 12, record.startMonth = 3, record.startDay = 4;
        record.startHour = 10, record.startMinute = 20, record.startSecond = 30;
        record.sampleCount = 60;
        record.durationHalfSeconds = 60;
        for (int i = 0; i < record.sampleCount; ++i) {
            const auto k = static_cast<size_t>(i);
            record.sampleTime[k] = i == 0 ? 37230 : -1;
            record.rawRso2[k] = 70.0f, record.rawOxHb[k] = 0.5f, record.rawDxHb[k] = 0.2f, record.rawToHb[k] = 0.7f;
            record.smoothRso2[k] = 60.0f, record.smoothOxHb[k] = 0.4f, record.smoothDxHb[k] = 0.1f;
            record.smoothToHb[k] = 0.5f;
        }
        list.SetSource(ListSource::OpenedFiles);
        list.Append(u"line", u"/m/a.vmr", u"/m/a.vmr");
    }

    // The path of `name` in the folder, as a dialog answers it.
    std::u16string at(const std::string& name) const { return fromUtf8((dir / name).string()); }
    // The names in the folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir temp;
    const std::filesystem::path dir{temp.path()};
    ScriptedServices services;
    MeasurementList list;
    MeasurementRecord record;
};

}  // namespace vx31::testing
