// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the benchmarks share: the synthesized 24-hour measurement they time
// (172,800 records with pauses and restarts) and a temporary folder for the
// files they write.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/BinaryMeasurement.h"
#include "data/MeasurementRecord.h"
#include "data/SyntheticMeasurement.h"

namespace vx31::bench {

// The binary file of a synthesized day: 24 hours with `pauses` pauses and
// three restarts. Most benchmarks take the defaults, so that their figures
// speak of the same measurement.
inline std::vector<uint8_t> synthesizedDay(uint64_t seed = 2024, int pauses = 4) {
    SynthOptions o;
    o.hours = 24;
    o.seed = seed;
    o.pauses = pauses;
    o.restarts = 3;
    return synthesizeBinaryMeasurement(o);
}

// `record` initialised and filled from the binary file `bytes`.
inline void decodeDay(MeasurementRecord& record, const std::vector<uint8_t>& bytes) {
    record.initialise();
    decodeBinaryMeasurement(record, bytes.data(), bytes.size());
}

// A fresh folder below the system's temporary one, removed with everything
// in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace vx31::bench
