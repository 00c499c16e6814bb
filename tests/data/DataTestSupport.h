// SPDX-License-Identifier: Apache-2.0
#pragma once
// Helpers shared by the data tests: a temporary folder, a builder for binary
// measurement files and small conversions.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "platform/Text.h"

namespace vx31::testing {

// Supplies the inputs and checks that the data tests build on. BinaryBuilder lays out a 32-byte
// header and appends 16-byte records; its bytes can be passed to TempDir::write, which stores them
// and returns the UTF-16 path. A TempDir owns its folder and deletes it with all its contents when
// it goes out of scope, so paths taken from it must not be used after that. freshRecord, timesOf
// and expectHeader serve the record side.
class TempDir {
public:
    TempDir() {
#if defined(_WIN32)
        // No mkdtemp on Windows: a fresh random name, created exclusively.
        std::random_device random;
        for (int attempt = 0; path_.empty() && attempt < 100; ++attempt) {
            const auto p = std::filesystem::temp_directory_path() / ("vx31-data-" + std::to_string(random()));
            // create_directory returns false for a folder that already exists, so a name in use is
            // skipped and the next attempt draws a new one.
            if (std::filesystem::create_directory(p)) path_ = p.string();
        }
        if (path_.empty()) throw std::runtime_error("temporary folder");
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "vx31-data-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, which is why the pattern is a mutable
        // string and holds the real path afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
#endif
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    // Without a name this is the path of the folder itself.
    std::u16string u16(const std::string& name = {}) const {
        return fromUtf8(name.empty() ? path_ : path_ + "/" + name);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    std::u16string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // The stream is a temporary, so it's flushed and closed at the end of this statement,
        // before the path is handed out. An existing file of that name is replaced.
        std::ofstream(file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return u16(name);
    }
    std::u16string write(const std::string& name, const std::string& bytes) const {
        return write(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    std::vector<uint8_t> read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        // A file that can't be opened reads as an empty vector, just like an empty file.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};

// Builds a binary measurement file byte by byte.
class BinaryBuilder {
public:
    // Nine BCD bytes: year, month, day, start h/m/s, end h/m/s.
    explicit BinaryBuilder(std::vector<uint8_t> bcd = {0x09, 0x12, 0x31, 0x10, 0x00, 0x00, 0x11, 0x00, 0x00},
                           uint16_t planned = 0, const std::string& id = "0000000012345") {
        bytes.assign(32, 0);
        std::memcpy(bytes.data(), "PZ48", 4);
        // The BCD bytes fill offsets 4 to 12. A shorter list leaves zeros behind it, and bytes
        // after the ninth are ignored.
        for (size_t k = 0; k < bcd.size() && k < 9; ++k) bytes[4 + k] = bcd[k];
        // The planned count is stored low byte first: 0x1234 becomes 0x34, 0x12.
        bytes[13] = static_cast<uint8_t>(planned & 0xFF);
        bytes[14] = static_cast<uint8_t>(planned >> 8);
        // The ID takes offsets 15 to 27. A short one leaves zero bytes, not "0" characters, and a
        // long one is cut after 13.
        for (size_t k = 0; k < 13 && k < id.size(); ++k) bytes[15 + k] = static_cast<uint8_t>(id[k]);
    }
    // The time goes in as second, minute, hour, the reverse of the header's order. The three
    // floats are copied in the byte order of the machine running the test.
    BinaryBuilder& record(uint8_t sec, uint8_t min, uint8_t hour, uint8_t flag, float rso2, float ox, float dx) {
        for (uint8_t b : {sec, min, hour, flag}) bytes.push_back(b);
        for (float f : {rso2, ox, dx}) {
            uint8_t b[4];
            std::memcpy(b, &f, 4);
            bytes.insert(bytes.end(), b, b + 4);
        }
        return *this;
    }
    // A sample without a time of its own: all three time bytes are 0xFF.
    BinaryBuilder& plain(float rso2 = 0.6f, float ox = 1.0f, float dx = 0.4f) {
        return record(0xFF, 0xFF, 0xFF, 0x01, rso2, ox, dx);
    }
    // A time stamp (flag 0x00) or resume (0x80) at h:m:s given in BCD.
    BinaryBuilder& stamp(uint8_t h, uint8_t m, uint8_t s, float rso2 = 0.6f, float ox = 1.0f, float dx = 0.4f) {
        return record(s, m, h, 0x00, rso2, ox, dx);
    }
    BinaryBuilder& resume(uint8_t h, uint8_t m, uint8_t s, float rso2 = 0.6f, float ox = 1.0f, float dx = 0.4f) {
        return record(s, m, h, 0x80, rso2, ox, dx);
    }
    std::vector<uint8_t> bytes;
};

inline MeasurementRecord freshRecord() {
    MeasurementRecord r;
    r.initialise();
    return r;
}

inline std::vector<int32_t> timesOf(const MeasurementRecord& r) {
    // The arrays are as long as the capacity, so only the first sampleCount entries belong to the
    // measurement.
    return std::vector<int32_t>(r.sampleTime.begin(), r.sampleTime.begin() + r.sampleCount);
}

// The header fields a reader set: start date and time, end time, duration.
struct HeaderFields {
    int32_t year, month, day, hour, minute, second, endHour, endMinute, endSecond, durationHalfSeconds;
};

// Uses EXPECT throughout, so one run reports every field that differs. The year is compared as
// stored, with no century added.
inline void expectHeader(const MeasurementRecord& r, const HeaderFields& h) {
    EXPECT_EQ(r.startYear, h.year);
    EXPECT_EQ(r.startMonth, h.month);
    EXPECT_EQ(r.startDay, h.day);
    EXPECT_EQ(r.startHour, h.hour);
    EXPECT_EQ(r.startMinute, h.minute);
    EXPECT_EQ(r.startSecond, h.second);
    EXPECT_EQ(r.endHour, h.endHour);
    EXPECT_EQ(r.endMinute, h.endMinute);
    EXPECT_EQ(r.endSecond, h.endSecond);
    EXPECT_EQ(r.durationHalfSeconds, h.durationHalfSeconds);
}

}  // namespace vx31::testing
